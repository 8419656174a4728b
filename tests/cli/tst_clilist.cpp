/*
 * Drives the list and check commands of assegni-cli as separate processes and compares status,
 * standard output and standard error with exact texts, then reads the archive to see what was
 * stored. Tests that touch data make their own TempArchive, so codes start afresh and nothing
 * carries over between data rows. Refusals are table-driven: a _data function supplies arguments
 * and the message, and its partner runs them and also checks that the archive is unchanged. Bad
 * usage is kept apart from refusals by status 2 instead of 1 and by the usage text on standard
 * error.
 */
#include "CliRun.h"
#include "support/Messages.h"

// The list and check commands, through assegni-cli as a user runs it.
class TestCliList : public QObject, public CliFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUp(); }
    void init() { clearSettings(); }

    // The list catalogue for scripts: codes on standard output, a list's
    // checks one line each, tab-separated, in order.
    void listCatalogue()
    {
        const TempArchive lists;
        const QString a = lists.path();
        // The action is the first argument and has to come right after "list", so it is taken out,
        // the archive is put in behind it and the remaining options follow.
        const auto list = [&a](const QStringList &args) {
            return runCli(QStringList{u"list"_s, args.value(0), u"--archive"_s, a} + args.mid(1));
        };
        // The blanks around the description are trimmed before it is stored, as the query after
        // the rename shows. The apostrophe must survive the trip into SQL unharmed.
        Outcome o = list({u"new"_s, u"--description"_s, u" Società d'Alfa "_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"1\n"_s);
        QCOMPARE(o.exitCode, 0);
        // The checks are inserted with number 2 first, so show can only get them in order by
        // sorting on Ordinale. One payee holds a tab, one cause is NULL and no signature is given,
        // to exercise the output fields below.
        lists.exec(u"INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", Intestazione, Causa) "
                   "VALUES (1, 2, 10000, '2026-01-02', 'Imola', 'Verdi', NULL), "
                   "(1, 1, 12345678900, '1997-03-05', 'Bologna', 'Rossi\tBianchi', 'Saldo')"_s);

        o = list({u"copy"_s, u"--list"_s, u"1"_s, u"--description"_s, u"Copia"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"2\n"_s);
        // The blanks around the code are accepted. A successful rename writes nothing on either
        // stream, which is why both are compared as one string.
        o = list({u"rename"_s, u"--list"_s, u" 2 "_s, u"--description"_s, u"Copia di Alfa"_s});
        QCOMPARE(o.err + o.out, QString());
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(lists.column(u"SELECT Descrizione FROM Elenchi ORDER BY Indice"_s),
                 (QVariantList{u"Società d'Alfa"_s, u"Copia di Alfa"_s}));

        // Importo is in ten-thousandths, so 12345678900 is 1.234.567,89 and 10000 is 1,00. The tab
        // inside the payee becomes a space, since a real one would add a column. Missing cause and
        // signature stay as empty fields, so each line has seven fields and ends in a tab here.
        const QString shown = u"1\t05/03/1997\tBologna\tRossi Bianchi\t1.234.567,89\tSaldo\t\n"
                              "2\t02/01/2026\tImola\tVerdi\t1,00\t\t\n"_s;
        // The copy is shown, not the original, which proves that copy carried over the checks with
        // all their fields.
        o = list({u"show"_s, u"--list"_s, u"2"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, shown);
        // The regional settings of the machine, as in the window.
        o = runCli({u"list"_s, u"show"_s, u"--archive"_s, a, u"--list"_s, u"1"_s}, u"en_US.UTF-8"_s);
        // The same stored date and amount change form with the region: 5 March is 03/05/1997 and
        // the comma and point swap roles.
        QVERIFY(o.out.startsWith(u"1\t03/05/1997\tBologna\tRossi Bianchi\t1,234,567.89\t"_s));

        o = list({u"delete"_s, u"--list"_s, u"1"_s});
        QCOMPARE(o.err + o.out, QString());
        QCOMPARE(o.exitCode, 0);
        // A single value, 2, means that the checks of list 1 went with it while those of the copy
        // stayed.
        QCOMPARE(lists.column(u"SELECT DISTINCT Elenco FROM DettaglioElenco"_s), QVariantList{2});
        QCOMPARE(lists.column(u"SELECT Indice FROM Elenchi"_s), QVariantList{2});
    }

    // Each refusal says what the window would, on standard error, with status 1.
    void listRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // The description is only blanks, so it is empty once trimmed.
        QTest::newRow("new, empty description") << QStringList{u"new"_s, u"--description"_s, u"  "_s}
                                                << u"Stampa assegni: "_s + Expected::InserireDescrizione + u"\n"_s;
        // Descriptions are compared without regard to case, so ALFA collides with the existing
        // Alfa. Copy and rename answer the same collision with different messages.
        QTest::newRow("copy to a used description")
            << QStringList{u"copy"_s, u"--list"_s, u"1"_s, u"--description"_s, u"ALFA"_s}
            << u"Stampa assegni: "_s + Expected::DescrizioneElencoUsata + u"\n"_s;
        QTest::newRow("rename to another's description")
            << QStringList{u"rename"_s, u"--list"_s, u"2"_s, u"--description"_s, u"alfa"_s}
            << u"Stampa assegni: "_s + Expected::DescrizioneElencoUsataRinomina + u"\n"_s;
        // The spacing and punctuation around the code differ between rename and the show and
        // delete rows below. The texts are compared whole, so these differences matter.
        QTest::newRow("rename of no list")
            << QStringList{u"rename"_s, u"--list"_s, u"9"_s, u"--description"_s, u"Gamma"_s}
            << u"Stampa assegni: "_s + Expected::ErroreLetturaTabella + u"'Elenchi'. Codice= 9\n"_s;
        QTest::newRow("show of no list") << QStringList{u"show"_s, u"--list"_s, u"9"_s}
                                         << u"Stampa assegni: "_s + Expected::ErroreLetturaTabella +
                                                u" 'Elenchi' Codice =  9\n"_s;
        QTest::newRow("delete of no list")
            << QStringList{u"delete"_s, u"--list"_s, u"99"_s}
            << u"Stampa assegni: "_s + Expected::ErroreLetturaTabella + u" 'Elenchi' Codice =  99\n"_s;
        // The code is read as a whole: 1a is refused and not taken as 1, which would delete an
        // existing list.
        QTest::newRow("code no whole number") << QStringList{u"delete"_s, u"--list"_s, u"1a"_s}
                                              << u"Stampa assegni: "_s + Expected::CodiceInesistente + u"\n"_s;
    }
    void listRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // A new archive for each row gives Alfa code 1 and Beta code 2, the codes the rows rely
        // on, and leaves 9 and 99 unused.
        const TempArchive lists;
        lists.addList(u"Alfa"_s);
        lists.addList(u"Beta"_s);
        const Outcome o = runCli(QStringList{u"list"_s, args.value(0), u"--archive"_s, lists.path()} + args.mid(1));
        QCOMPARE(o.err, message);
        QCOMPARE(o.out, QString());
        QCOMPARE(o.exitCode, 1);
        // Both names still being there, in the same order, shows that the refused command neither
        // added, renamed nor deleted a list.
        QCOMPARE(lists.column(u"SELECT Descrizione FROM Elenchi ORDER BY Indice"_s),
                 (QVariantList{u"Alfa"_s, u"Beta"_s}));
    }

    void listBadUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no action") << QStringList{u"list"_s};
        // The test creates no a.mdb. The command line itself is at fault in these rows, and status
        // 2 is expected, not an error about the archive.
        QTest::newRow("unknown action") << QStringList{u"list"_s, u"print"_s, u"--archive"_s, u"a.mdb"_s};
        QTest::newRow("new, no description") << QStringList{u"list"_s, u"new"_s, u"--archive"_s, u"a.mdb"_s};
        QTest::newRow("delete, no list") << QStringList{u"list"_s, u"delete"_s, u"--archive"_s, u"a.mdb"_s};
        // An option that belongs to another action is refused, not ignored, so a mistyped script
        // does not run with part of its request dropped.
        QTest::newRow("show, a description") << QStringList{u"list"_s,   u"show"_s, u"--archive"_s,     u"a.mdb"_s,
                                                            u"--list"_s, u"1"_s,    u"--description"_s, u"x"_s};
    }
    void listBadUsage()
    {
        QFETCH(QStringList, args);
        const Outcome o = runCli(args);
        QCOMPARE(o.exitCode, 2);
        // One line of the usage text is enough to show that it was written; the other lines may
        // change without touching this test.
        QVERIFY(o.err.contains(u"\n  assegni-cli list show --archive A --list CODE"_s));
    }

    // One check from a script, as Conferma of the compilation window adds it:
    // its order number on standard output; city and date proposed as the
    // window proposes them where they are not given.
    void checkAddAndDelete()
    {
        const TempArchive checks;
        const QString a = checks.path();
        const qint32 list = checks.addList(u"Alfa"_s);
        const QString code = QString::number(list);
        // Runs one check action on the list made above, with Italian settings unless a region is
        // passed. As with list, the action goes in front of the archive.
        const auto check = [&](const QStringList &args, const QString &region = u"it_IT.UTF-8"_s) {
            return runCli(QStringList{u"check"_s, args.value(0), u"--archive"_s, a, u"--list"_s, code} + args.mid(1),
                          region);
        };
        // A list without checks: today's date.
        Outcome o = check({u"add"_s, u"--amount"_s, u" 1.234,5 "_s, u"--payee"_s, u" Rossi "_s, u"--city"_s,
                           u"Bologna"_s, u"--cause"_s, u"Saldo"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"1\n"_s);
        QCOMPARE(o.exitCode, 0);
        // No city is given, so Bologna is taken from the first check. The date is typed without
        // separators: 050397 is 5 March 1997.
        o = check({u"add"_s, u"--amount"_s, u"12"_s, u"--payee"_s, u"Bianchi"_s, u"--date"_s, u"050397"_s,
                   u"--signature"_s, u"Il cassiere"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"2\n"_s);
        // The last check's city and date; English regional settings read the amount.
        o = check({u"add"_s, u"--amount"_s, u"1,000.25"_s, u"--payee"_s, u"Verdi"_s, u"--lang"_s, u"en"_s},
                  u"en_US.UTF-8"_s);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"3\n"_s);
        // The %1 takes a column or an expression such as an IS NULL test, and the list code is
        // bound to the question mark. Ordering by number makes position 0 in a result the first
        // check.
        const QString sql = u"SELECT %1 FROM \"DettaglioElenco\" WHERE \"Elenco\" = ? ORDER BY \"Ordinale\""_s;
        QCOMPARE(checks.payees(list), (QStringList{u"Rossi"_s, u"Bianchi"_s, u"Verdi"_s}));
        const QVariantList amounts = checks.column(sql.arg(u"\"Importo\""_s), {list});
        // The size is checked first because the indexing that follows requires three elements.
        QCOMPARE(amounts.size(), 3);
        // In ten-thousandths, 1.234,5 is 12345000, 12 is 120000 and 1,000.25 in English form is
        // 10002500. Read by Italian rules, the last one would not be a valid amount.
        QCOMPARE(amounts[0].toLongLong(), 12345000);
        QCOMPARE(amounts[1].toLongLong(), 120000);
        QCOMPARE(amounts[2].toLongLong(), 10002500);
        const QVariantList dates = checks.column(sql.arg(u"\"Data\""_s), {list});
        QCOMPARE(dates.value(0).toDate(), QDate::currentDate());
        QCOMPARE(dates.value(1).toDate(), QDate(1997, 3, 5));
        // The third check was added with no date and takes 5 March 1997 from the second, not
        // today's date, which is proposed only when the list has no checks.
        QCOMPARE(dates.value(2).toDate(), QDate(1997, 3, 5));
        QCOMPARE(checks.column(sql.arg(u"\"Città\""_s), {list}),
                 (QVariantList{u"Bologna"_s, u"Bologna"_s, u"Bologna"_s}));
        // Cause and signature not given are missing, not empty.
        QCOMPARE(checks.column(sql.arg(u"\"Causa\" IS NULL"_s), {list}).value(1).toBool(), true);
        QCOMPARE(checks.column(sql.arg(u"\"Firma\""_s), {list}).value(1).toString(), u"Il cassiere"_s);
        QCOMPARE(checks.column(sql.arg(u"\"Firma\" IS NULL"_s), {list}).value(0).toBool(), true);

        // The check deleted is written out; the later ones move down.
        o = check({u"delete"_s, u"--number"_s, u" 2 "_s});
        QCOMPARE(o.err, QString());
        // The line has the form list show uses, so what was deleted could be entered again from
        // it. The empty field between 12,00 and the signature is the cause that was not given.
        QCOMPARE(o.out, u"2\t05/03/1997\tBologna\tBianchi\t12,00\t\tIl cassiere\n"_s);
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(checks.payees(list), (QStringList{u"Rossi"_s, u"Verdi"_s}));
        // Verdi was number 3 and is now 2: the numbers stay consecutive from 1, with no gap where
        // the deleted check was.
        QCOMPARE(checks.column(sql.arg(u"\"Ordinale\""_s), {list}), (QVariantList{1, 2}));
        // The new check gets 3, right after the renumbered ones, and not 4 as it would if numbers
        // once used were not given again.
        o = check({u"add"_s, u"--amount"_s, u"1"_s, u"--payee"_s, u"Neri"_s});
        QCOMPARE(o.out, u"3\n"_s);
        // Deleting the last check leaves no later ones to move, so the others must keep their
        // numbers.
        o = check({u"delete"_s, u"--number"_s, u"3"_s});
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(checks.payees(list), (QStringList{u"Rossi"_s, u"Verdi"_s}));
    }

    // Each refusal is the window's message, with status 1, and the list stays as it was.
    void checkRefusals_data()
    {
        QTest::addColumn<QStringList>("args"); // "{K}": the list of two checks, "{E}": the empty one
        QTest::addColumn<QString>("message");
        // Start of the rows that add to the list holding checks. Since that list has a city and a
        // date to propose, a row without them fails only for the reason it names.
        const QStringList add{u"add"_s, u"--list"_s, u"{K}"_s};
        QTest::newRow("no payee") << add + QStringList{u"--amount"_s, u"1"_s, u"--payee"_s, u" "_s}
                                  << Expected::ObbligatorioBeneficiario;
        QTest::newRow("no amount") << add + QStringList{u"--amount"_s, u""_s, u"--payee"_s, u"X"_s}
                                   << Expected::ObbligatorioImporto;
        // This needs the empty list: in the other one the city of the last check would be proposed
        // and the command would succeed.
        QTest::newRow("no city, none to propose")
            << QStringList{u"add"_s, u"--list"_s, u"{E}"_s, u"--amount"_s, u"1"_s, u"--payee"_s, u"X"_s}
            << Expected::ObbligatorioCitta;
        // An option given with empty text counts as given, so the city is not proposed in its
        // place. The empty date below follows the same rule.
        QTest::newRow("empty city") << add +
                                           QStringList{u"--amount"_s, u"1"_s, u"--payee"_s, u"X"_s, u"--city"_s, u""_s}
                                    << Expected::ObbligatorioCitta;
        QTest::newRow("empty date") << add +
                                           QStringList{u"--amount"_s, u"1"_s, u"--payee"_s, u"X"_s, u"--date"_s, u" "_s}
                                    << Expected::ObbligatorioData;
        QTest::newRow("amount with five decimals")
            << add + QStringList{u"--amount"_s, u"1,00001"_s, u"--payee"_s, u"X"_s} << Expected::FormatoErrato;
        // In Italian form 12,345 has three decimals, so it is no whole number of cents. It must
        // not be read as twelve thousand, as English rules would have it. Zero and negative
        // amounts are refused with the same message.
        for (const QString &amount : {u"-50"_s, u"0"_s, u"12,345"_s})
            QTest::newRow(qPrintable(u"no check of "_s + amount))
                << add + QStringList{u"--amount"_s, amount, u"--payee"_s, u"X"_s} << Expected::FormatoErrato;
        QTest::newRow("amount in English form")
            << add + QStringList{u"--amount"_s, u"1,234.5"_s, u"--payee"_s, u"X"_s} << Expected::FormatoErrato;
        // The text has the form of a date, but February has no 31st; it must be refused and not
        // moved on into March.
        QTest::newRow("no such day") << add + QStringList{u"--amount"_s, u"1"_s,      u"--payee"_s,
                                                          u"X"_s,        u"--date"_s, u"31/02/2026"_s}
                                     << Expected::FormatoErrato;
        const QString control = Expected::TestoCarattereControllo;
        // Each text option is tried in turn. For city, signature and cause the text is added to a
        // complete command; for the payee the arguments are built again, since the command would
        // otherwise hold --payee twice.
        for (const QString &option : {u"--payee"_s, u"--city"_s, u"--signature"_s, u"--cause"_s}) {
            QStringList args = add + QStringList{u"--amount"_s, u"1"_s, u"--payee"_s, u"X"_s};
            args << option << u"Rossi\n2\t05/03/2026\rX"_s;
            if (option == u"--payee")
                args = add + QStringList{u"--amount"_s, u"1"_s, u"--payee"_s, u"Rossi\tX"_s};
            QTest::newRow(qPrintable(u"a control character in "_s + option)) << args << control;
        }
        QTest::newRow("add to no list") << QStringList{u"add"_s, u"--list"_s,  u"999"_s, u"--amount"_s,
                                                       u"1"_s,   u"--payee"_s, u"X"_s}
                                        << Expected::ErroreLetturaTabella + u" 'Elenchi' Codice =  999"_s;
        QTest::newRow("code no whole number")
            << QStringList{u"add"_s, u"--list"_s, u"1a"_s, u"--amount"_s, u"1"_s, u"--payee"_s, u"X"_s}
            << Expected::CodiceInesistente;
        const QStringList remove{u"delete"_s, u"--list"_s, u"{K}"_s, u"--number"_s};
        // The number is repeated in the message as it was typed, so 1,5 appears as 1,5 and not
        // rounded to a check that exists.
        const QString notThere = Expected::ErroreLetturaTabella + u" 'DettaglioElenco' Ordinale = "_s;
        QTest::newRow("number past the last") << remove + QStringList{u"3"_s} << notThere + u'3';
        // Numbers start at 1, so 0 is treated like a number past the last: as a check that is not
        // there.
        QTest::newRow("number 0") << remove + QStringList{u"0"_s} << notThere + u'0';
        QTest::newRow("number not whole") << remove + QStringList{u"1,5"_s} << notThere + u"1,5"_s;
        QTest::newRow("delete from the empty list")
            << QStringList{u"delete"_s, u"--list"_s, u"{E}"_s, u"--number"_s, u"1"_s} << notThere + u'1';
        QTest::newRow("delete from no list") << QStringList{u"delete"_s, u"--list"_s, u"999"_s, u"--number"_s, u"1"_s}
                                             << Expected::ErroreLetturaTabella + u" 'Elenchi' Codice =  999"_s;
    }
    void checkRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const TempArchive checks;
        const qint32 list = checks.addList(u"Due"_s, {TempArchive::entry(10000, QDate(2026, 1, 2), u"Primo"_s),
                                                      TempArchive::entry(20000, QDate(2026, 1, 3), u"Secondo"_s)});
        const qint32 empty = checks.addList(u"Vuoto"_s);
        // The codes exist only once the lists have been added, after the data rows were built, so
        // the rows carry placeholders that are filled in here.
        args.replaceInStrings(u"{K}"_s, QString::number(list));
        args.replaceInStrings(u"{E}"_s, QString::number(empty));
        const Outcome o = runCli(QStringList{u"check"_s, args.value(0), u"--archive"_s, checks.path()} + args.mid(1));
        QCOMPARE(o.err, u"Stampa assegni: "_s + message + u'\n');
        QCOMPARE(o.out, QString());
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(checks.payees(list), (QStringList{u"Primo"_s, u"Secondo"_s}));
        // The count has no condition on the list, so it also catches a check wrongly added to the
        // empty list, which the payees compared above would not show.
        QCOMPARE(checks.column(u"SELECT count(*) FROM \"DettaglioElenco\""_s).value(0).toInt(), 2);
    }

    void checkBadUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no action") << QStringList{u"check"_s};
        QTest::newRow("unknown action") << QStringList{u"check"_s,  u"change"_s, u"--archive"_s, u"a.mdb"_s,
                                                       u"--list"_s, u"1"_s,      u"--number"_s,  u"1"_s};
        QTest::newRow("add, no payee") << QStringList{u"check"_s,  u"add"_s, u"--archive"_s, u"a.mdb"_s,
                                                      u"--list"_s, u"1"_s,   u"--amount"_s,  u"1"_s};
        // The two actions do not share all their options: add gets its number from the list and so
        // refuses one, and delete below refuses a payee.
        QTest::newRow("add, a number") << QStringList{u"check"_s,   u"add"_s, u"--archive"_s, u"a.mdb"_s,
                                                      u"--list"_s,  u"1"_s,   u"--amount"_s,  u"1"_s,
                                                      u"--payee"_s, u"X"_s,   u"--number"_s,  u"1"_s};
        QTest::newRow("delete, no number")
            << QStringList{u"check"_s, u"delete"_s, u"--archive"_s, u"a.mdb"_s, u"--list"_s, u"1"_s};
        QTest::newRow("delete, a payee") << QStringList{u"check"_s,   u"delete"_s, u"--archive"_s, u"a.mdb"_s,
                                                        u"--list"_s,  u"1"_s,      u"--number"_s,  u"1"_s,
                                                        u"--payee"_s, u"X"_s};
    }
    void checkBadUsage()
    {
        QFETCH(QStringList, args);
        const Outcome o = runCli(args);
        QCOMPARE(o.exitCode, 2);
        // Usage goes to standard error alone, so a script that reads standard output never takes
        // it for data.
        QCOMPARE(o.out, QString());
        QVERIFY(o.err.contains(u"\n  assegni-cli check delete --archive A --list CODE --number N"_s));
    }

    // A check another program wrote with a payee longer than its column stops
    // only what needs it: list show writes the others and names it (status 1);
    // print, report and export name it and write nothing; check delete takes it
    // by its number, and the list is whole again.
    void aCheckThatCannotBeReadStopsOnlyWhatNeedsIt()
    {
        const TempArchive checks;
        // print needs a layout to name; without one it could fail for that reason before it came
        // to the check.
        checks.addLayout(TempArchive::sampleLayout(u"Tre assegni"_s));
        const qint32 list = checks.addList(u"Rotto"_s, TempArchive::numberedEntries(3));
        const QString code = QString::number(list);
        // The message names the check by its table key as well as by its number, so the key is
        // read here and used both in the update and in the expected text.
        const qint32 key = checks.column(u"SELECT Indice FROM DettaglioElenco WHERE Ordinale = 2"_s)[0].toInt();
        // This comes before the update, which stores a payee of 51 characters, longer than the
        // column is meant to hold.
        checks.loosenTable(u"DettaglioElenco"_s);
        checks.exec(u"UPDATE \"DettaglioElenco\" SET \"Intestazione\" = ? WHERE \"Indice\" = ?"_s,
                    {QString(51, u'x'), key});
        const QString named = u"Stampa assegni: "_s + Expected::AssegnoIllegibile.arg(
                                                          code, u"Indice %1, Ordinale 2"_s.arg(key), u"Intestazione"_s);
        const QStringList show{u"list"_s, u"show"_s, u"--archive"_s, checks.path(), u"--list"_s, code};
        Outcome o = runCli(show);
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(o.err, named + u'\n');
        QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts);
        // The bad check is left out but still counts: the one after it keeps number 3, so a number
        // read here is the right one to pass to check delete.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(u"1\t05/03/1997\tC1\tPayee1\t"_s), qPrintable(o.out));
        QVERIFY2(lines[1].startsWith(u"3\t05/03/1997\tC3\tPayee3\t"_s), qPrintable(o.out));

        // The commands below share this one path. Since each must leave no file there, a file
        // found after a run can only come from that run.
        const QString written = checks.filePath(u"out"_s);
        const QString nothingPrinted = Expected::NienteStampato;
        // Each entry pairs a command with the second line expected on standard error: first the
        // check is named, then what that means for the command, which is worded differently for
        // export.
        const QList<std::pair<QStringList, QString>> stopped{
            {{u"print"_s, u"--archive"_s, checks.path(), u"--layout"_s, u"Tre assegni"_s, u"--list"_s, code, u"--pdf"_s,
              written},
             nothingPrinted},
            {{u"report"_s, u"--archive"_s, checks.path(), u"--list"_s, code, u"--pdf"_s, written}, nothingPrinted},
            {{u"export"_s, u"--archive"_s, checks.path(), u"--list"_s, code, u"--file"_s, written},
             u"L'elenco non viene esportato: l'assegno si può eliminare in Compilazione elenco assegni e inserire di "
             "nuovo."_s},
        };
        for (const auto &[args, consequence] : stopped) {
            o = runCli(args);
            QCOMPARE(o.exitCode, 1);
            QCOMPARE(o.err, named + u'\n' + consequence + u'\n');
            QVERIFY(!QFile::exists(written));
        }

        o = runCli({u"check"_s, u"delete"_s, u"--archive"_s, checks.path(), u"--list"_s, code, u"--number"_s, u"2"_s});
        QCOMPARE(o.err, QString());
        // Only the number is written, not the full line as for a readable check, because the
        // deletion works without reading the check's fields.
        QCOMPARE(o.out, u"2\n"_s);
        QCOMPARE(o.exitCode, 0);
        o = runCli(show);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        lines = o.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // Once the check is gone, show succeeds again and the third check has moved down to number
        // 2.
        QVERIFY2(lines[1].startsWith(u"2\t05/03/1997\tC3\tPayee3\t"_s), qPrintable(o.out));
    }
};

ASSEGNI_TEST_MAIN(TestCliList)
#include "tst_clilist.moc"
