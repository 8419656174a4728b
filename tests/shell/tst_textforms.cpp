/*
 * Tests the conversions between typed or stored values and the text shown for them: grouped
 * amounts, whole numbers, dates and money. The results depend on state shared by the whole
 * process, namely the default QLocale, AppState::linguaCorrente and the day held by Clock. Rows
 * therefore name a region, which useRegion sets before the call, and cleanup puts the Italian
 * settings back afterwards. Amounts are whole numbers of ten-thousandths, so 15005000 stands for
 * 1500,5. One case ends the program, so the test starts its own executable again as a child and
 * reads what it printed.
 */
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/PrintDevice.h"
#include "shell/TextForms.h"
#include "support/ScriptedPrompt.h"
#include "support/TestMain.h"

#include <QProcess>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Regional settings and language of one row: "it_IT" alone, or "fa_IR/en"
// for a region together with a language base other than Italian.
void useRegion(const QString &region)
{
    // The part after the slash may be missing and then counts as "it". One that is none of the
    // three language names is read as a number, so "fa_IR/2000" gives language 2000, which matches
    // none of them.
    const QStringList parts = region.split(u'/');
    QLocale::setDefault(QLocale(parts[0]));
    const QString lang = parts.value(1, u"it"_s);
    AppState::linguaCorrente = lang == u"en"   ? AppState::English
                               : lang == u"es" ? AppState::Spanish
                               : lang == u"it" ? AppState::Italian
                                               : static_cast<qint16>(lang.toInt());
}

// Prints each message on standard output, for the parent test to read.
class PrintingPrompt : public Prompt {
public:
    // Writes text, title, icon and buttons on one line with bars between them. The parent compares
    // the line whole, so this format and the one it expects must change together.
    MsgAnswer message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) override
    {
        std::fputs(qPrintable(u"%1|%2|%3|%4\n"_s.arg(text, title).arg(int(icon)).arg(int(buttons))), stdout);
        // Flushed at once so that the line reaches the parent however the program ends after the
        // message.
        std::fflush(stdout);
        // Answers without waiting, since nobody is there to press a button in the child.
        return MsgAnswer::Ok;
    }
    // From here on the interface is filled in with empty answers: no file, no printer, no action.
    std::optional<QString> openFile(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileRequest &) override { return std::nullopt; }
    std::unique_ptr<PrintDevice> choosePrinter() override { return nullptr; }
    void setupPrinter() override {}
    void showHelp(const QString &, int, int) override {}
    void setBusy(bool) override {}
};

// Name of the environment variable that turns a run into the child. Its value is the name of the
// routine to call.
const char *const UndefinedSeparatorChild = "TST_TEXTFORMS_UNDEFINED_SEPARATOR";

} // namespace

class TestTextForms : public QObject {
    Q_OBJECT
public:
    // The child's work is done in the constructor, before any test function can run, and ends in
    // std::exit. In an ordinary run the variable is not set and the constructor returns at once.
    TestTextForms()
    {
        // Run as a child by undefinedSeparatorEndsTheProgram: a region whose
        // decimal separator is neither point nor comma, with no known language.
        const QByteArray routine = qgetenv(UndefinedSeparatorChild);
        if (routine.isEmpty())
            return;
        PrintingPrompt printing;
        // The prompt is a local object, but it stays alive for as long as it is needed: the
        // process ends before the constructor returns.
        setPrompt(&printing);
        useRegion(u"fa_IR/2000"_s);
        // Should the routine return after all, its result lands on the output behind the message,
        // and the parent's comparison fails.
        std::fputs(qPrintable(routine == "AggiungiPunti" ? AggiungiPunti(u"1234"_s) : TogliPunti(u"1234"_s)), stdout);
        // Leaves with 0 so that a routine that returned can be told from one that ended the
        // program with EXIT_FAILURE.
        std::exit(0);
    }

private Q_SLOTS:
    // Qt Test runs this after each data row, so a region set by one row does not reach the next,
    // even when a check failed half-way.
    void cleanup()
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        AppState::linguaCorrente = AppState::Italian;
        Clock::setToday(QDate());
    }

    void aggiungiPunti_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seven digits") << u"it_IT"_s << u"1234567"_s << u"1.234.567"_s;
        QTest::newRow("six digits") << u"it_IT"_s << u"123456"_s << u"123.456"_s;
        // A full group of three gets no separator in front of it.
        QTest::newRow("three digits") << u"it_IT"_s << u"123"_s << u"123"_s;
        QTest::newRow("two digits") << u"it_IT"_s << u"12"_s << u"12"_s;
        QTest::newRow("with decimals") << u"it_IT"_s << u"1234567,25"_s << u"1.234.567,25"_s;
        QTest::newRow("already grouped") << u"it_IT"_s << u"1.234.567"_s << u"1.234.567"_s;
        // Existing points are dropped before the grouping starts: "12.34" becomes 1234 and then
        // "1.234". They are not taken as decimals.
        QTest::newRow("wrongly grouped") << u"it_IT"_s << u"12.34"_s << u"1.234"_s;
        QTest::newRow("empty") << u"it_IT"_s << QString() << QString();
        QTest::newRow("zero") << u"it_IT"_s << u"0"_s << u"0"_s;
        // When the whole part is zero the result is a bare "0" and the decimals are lost. The
        // amountText rows rely on this too, where 0,3 is printed as "0".
        QTest::newRow("zero drops its decimals") << u"it_IT"_s << u"0,75"_s << u"0"_s;
        // An empty whole part is not the same as a zero one, so here the decimals stay.
        QTest::newRow("only decimals") << u"it_IT"_s << u",5"_s << u",5"_s;
        QTest::newRow("negative, four digits") << u"it_IT"_s << u"-1234"_s << u"-1.234"_s;
        // The sign does not count as a digit. If it did, four characters would be grouped and give
        // "-.123".
        QTest::newRow("negative, three digits") << u"it_IT"_s << u"-123"_s << u"-123"_s;
        QTest::newRow("en: point and commas") << u"en_US"_s << u"1234567.5"_s << u"1,234,567.5"_s;
        QTest::newRow("en: zero") << u"en_US"_s << u"0.75"_s << u"0"_s;
        // The system separator decides, whatever the language.
        QTest::newRow("it region, English texts") << u"it_IT/en"_s << u"1234567,5"_s << u"1.234.567,5"_s;
        QTest::newRow("de: comma") << u"de_DE/en"_s << u"1234567,5"_s << u"1.234.567,5"_s;
        // The Swiss region has a decimal point, and that alone picks the comma for the groups. The
        // region's own grouping sign is not used.
        QTest::newRow("de-CH: point") << u"de_CH"_s << u"1234567.5"_s << u"1,234,567.5"_s;
        // Neither point nor comma: the language decides.
        QTest::newRow("fa, Italian") << u"fa_IR/it"_s << u"1234567,5"_s << u"1.234.567,5"_s;
        QTest::newRow("fa, Spanish") << u"fa_IR/es"_s << u"1234567,5"_s << u"1.234.567,5"_s;
        // The same region as in the two rows above, but with English texts the point becomes the
        // decimal sign and commas make the groups.
        QTest::newRow("fa, English") << u"fa_IR/en"_s << u"1234567.5"_s << u"1,234,567.5"_s;
    }
    void aggiungiPunti()
    {
        QFETCH(QString, region);
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        useRegion(region);
        QCOMPARE(AggiungiPunti(amount), expected);
    }

    void togliPunti_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("it") << u"it_IT"_s << u"1.234,5"_s << u"1234,5"_s;
        // With a decimal comma the points go wherever they stand and the comma stays, even if the
        // text was written the English way. The result "1,2345" is a different amount.
        QTest::newRow("it keeps commas in place") << u"it_IT"_s << u"1,234.5"_s << u"1,2345"_s;
        QTest::newRow("en") << u"en_US"_s << u"1,234,567.5"_s << u"1234567.5"_s;
        QTest::newRow("fa, English") << u"fa_IR/en"_s << u"1,234.5"_s << u"1234.5"_s;
    }
    void togliPunti()
    {
        QFETCH(QString, region);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        useRegion(region);
        QCOMPARE(TogliPunti(text), expected);
    }

    void undefinedSeparatorEndsTheProgram_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::newRow("AggiungiPunti") << u"AggiungiPunti"_s;
        QTest::newRow("TogliPunti") << u"TogliPunti"_s;
    }
    // The routine ends the whole process, which would take the test run with it. It is therefore
    // called in a child, started from this same executable.
    void undefinedSeparatorEndsTheProgram()
    {
        QFETCH(QString, routine);
        QProcess child;
        // Starts from the parent's environment and adds one variable, so the child finds the same
        // libraries and display settings as its parent.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(UndefinedSeparatorChild), routine);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        // NormalExit rules out a crash, which could otherwise pass for a failure code.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), EXIT_FAILURE);
        // The message, and nothing after it: the routine never returned.
        const QString expected = u"Error in %1 - Undefined separating char||%2|%3\n"_s.arg(routine)
                                     .arg(int(MsgIcon::None))
                                     .arg(int(MsgButtons::Ok));
        // The message has no title, hence the two bars side by side after its text.
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), expected);
    }

    void isAllDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("leading zero") << u"0123"_s << true;
        QTest::newRow("letter") << u"12a"_s << false;
        // An empty text holds no character that is not a digit, so the answer is true. A caller
        // that needs a number must test for empty itself.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blank in front") << u" 12"_s << false;
        QTest::newRow("sign") << u"-12"_s << false;
        // Only 0 to 9 count. QChar::isDigit would accept these Arabic digits, so it cannot stand
        // in for this test.
        QTest::newRow("other script's digits") << u"١٢"_s << false;
    }
    void isAllDigits()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(IsAllDigits(text), expected);
    }

    void readWholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<bool>("signAllowed");
        QTest::addColumn<qint64>("expected"); // -999: refused
        // Stands for a refusal in the table. No row may expect -999 as a number read, or the two
        // would be mixed up.
        const qint64 refused = -999;
        // The top of a 32-bit integer, 2147483647. The rows named after keys test this value and
        // the one just past it.
        const qint64 longMax = std::numeric_limits<qint32>::max();
        QTest::newRow("code") << u"7"_s << qint64(0) << longMax << false << qint64(7);
        QTest::newRow("leading zeros") << u"007"_s << qint64(0) << longMax << false << qint64(7);
        QTest::newRow("plus refused") << u"+7"_s << qint64(0) << longMax << false << refused;
        QTest::newRow("minus refused") << u"-7"_s << qint64(0) << longMax << false << refused;
        QTest::newRow("letters") << u"abc"_s << qint64(0) << longMax << false << refused;
        QTest::newRow("digit then letter") << u"7a"_s << qint64(0) << longMax << false << refused;
        QTest::newRow("blank around") << u" 7"_s << qint64(0) << longMax << false << refused;
        // Refused here, although IsAllDigits accepts an empty text.
        QTest::newRow("empty") << QString() << qint64(0) << longMax << false << refused;
        QTest::newRow("decimals") << u"7,0"_s << qint64(0) << longMax << false << refused;
        QTest::newRow("other script's digits") << u"٧"_s << qint64(0) << longMax << false << refused;
        QTest::newRow("the largest key") << u"2147483647"_s << qint64(0) << longMax << false << longMax;
        QTest::newRow("past the keys") << u"2147483648"_s << qint64(0) << longMax << false << refused;
        // Far beyond 64 bits as well, so the overflow must be noticed while reading and not wrap
        // round to a number inside the range.
        QTest::newRow("forty nines") << QString(40, u'9') << qint64(0) << longMax << false << refused;
        QTest::newRow("below the range") << u"0"_s << qint64(1) << qint64(32767) << false << refused;
        QTest::newRow("count's top") << u"32767"_s << qint64(1) << qint64(32767) << false << qint64(32767);
        QTest::newRow("signed, plus") << u"+15"_s << qint64(-200) << qint64(200) << true << qint64(15);
        QTest::newRow("signed, minus") << u"-200"_s << qint64(-200) << qint64(200) << true << qint64(-200);
        QTest::newRow("signed, beyond") << u"-201"_s << qint64(-200) << qint64(200) << true << refused;
        // Allowing a sign does not make it a number: at least one digit must follow.
        QTest::newRow("sign alone") << u"-"_s << qint64(-200) << qint64(200) << true << refused;
        QTest::newRow("two signs") << u"--5"_s << qint64(-200) << qint64(200) << true << refused;
        // The digits without their sign are one more than the largest qint64. Reading them as a
        // positive number and negating it afterwards would overflow.
        QTest::newRow("the 64-bit ends") << u"-9223372036854775808"_s << std::numeric_limits<qint64>::min()
                                         << std::numeric_limits<qint64>::max() << true
                                         << std::numeric_limits<qint64>::min();
        QTest::newRow("past 64 bits") << u"9223372036854775808"_s << std::numeric_limits<qint64>::min()
                                      << std::numeric_limits<qint64>::max() << true << refused;
    }
    // Every typed code, count and position is read by this one function.
    void readWholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(bool, signAllowed);
        QFETCH(qint64, expected);
        // The leading :: is needed, since inside this class the plain name means the test
        // function.
        const std::optional<qint64> read =
            ::readWholeNumber(text, min, max, signAllowed ? NumberSign::Allowed : NumberSign::Refused);
        // Turns the mark for a refusal into an empty optional, so that one comparison covers both
        // whether a number was read and which one.
        QCOMPARE(read, expected == -999 ? std::nullopt : std::optional<qint64>(expected));
    }

    void isDateText_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("ddmmyy") << u"it_IT"_s << u"050397"_s << true;
        QTest::newRow("ddmmyyyy") << u"it_IT"_s << u"05031997"_s << true;
        QTest::newRow("dd/mm/yy") << u"it_IT"_s << u"05/03/97"_s << true;
        QTest::newRow("dd/mm/yyyy") << u"it_IT"_s << u"05/03/1997"_s << true;
        // Six characters long like ddmmyy, and the next row is eight long like dd/mm/yy. The
        // length by itself must not let them pass.
        QTest::newRow("d/m/yy is rebuilt") << u"it_IT"_s << u"5/3/97"_s << false;
        QTest::newRow("d/m/yyyy is rebuilt") << u"it_IT"_s << u"5/3/1997"_s << false;
        QTest::newRow("four characters") << u"it_IT"_s << u"0503"_s << false;
        QTest::newRow("four digits") << u"it_IT"_s << u"5397"_s << false;
        QTest::newRow("seven characters") << u"it_IT"_s << u"5/03/97"_s << false;
        // The right shape is not enough: the day must exist in its month. The leap-year row below
        // is the opposite case.
        QTest::newRow("no such day") << u"it_IT"_s << u"31/02/1997"_s << false;
        QTest::newRow("29 February of a leap year") << u"it_IT"_s << u"29021996"_s << true;
        QTest::newRow("month 13") << u"it_IT"_s << u"011397"_s << false;
        QTest::newRow("letters") << u"it_IT"_s << u"05/mar/97"_s << false;
        QTest::newRow("en: month first") << u"en_US"_s << u"12/31/1997"_s << true;
        // The region sets the order of the fields, so 31 is read as a month here and refused.
        QTest::newRow("en: day first refused") << u"en_US"_s << u"31/12/1997"_s << false;
        // German dates are written with points, so the accepted separator follows the region as
        // well.
        QTest::newRow("de: own separator") << u"de_DE"_s << u"05.03.1997"_s << true;
        QTest::newRow("de: ddmmyy") << u"de_DE"_s << u"050397"_s << true;
    }
    void isDateText()
    {
        QFETCH(QString, region);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        useRegion(region);
        QCOMPARE(IsDateText(text), expected);
    }

    // The separators put into a date typed without them, and nothing else touched.
    void slashedDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("slashed");
        QTest::newRow("ddmmyy") << u"050397"_s << u"05/03/97"_s;
        QTest::newRow("ddmmyyyy") << u"05031997"_s << u"05/03/1997"_s;
        QTest::newRow("dd/mm/yy kept") << u"05/03/97"_s << u"05/03/97"_s;
        QTest::newRow("dd/mm/yyyy kept") << u"05/03/1997"_s << u"05/03/1997"_s;
        // Eight characters can be ddmmyyyy or a date already divided. A separator in third or, as
        // in the next row, sixth place is enough to leave the text alone.
        QTest::newRow("eight with a separator third kept") << u"05.03.97"_s << u"05.03.97"_s;
        QTest::newRow("eight with a separator sixth kept") << u"05031.97"_s << u"05031.97"_s;
        // What counts is the length, not whether the characters are digits: "abcdef" is cut into
        // pairs all the same. Testing the date is left to others.
        QTest::newRow("six letters too") << u"abcdef"_s << u"ab/cd/ef"_s;
        QTest::newRow("seven kept") << u"5032997"_s << u"5032997"_s;
        QTest::newRow("empty kept") << QString() << QString();
    }
    void slashedDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, slashed);
        QCOMPARE(TextForms::slashedDate(text), slashed);
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("text");
        // A null QDate in this column stands for a refusal, which the test gets from an empty
        // result through value_or.
        QTest::addColumn<QDate>("expected"); // null: refused
        QTest::newRow("four-digit year") << u"it_IT"_s << u"05/03/1997"_s << QDate(1997, 3, 5);
        QTest::newRow("one-digit day and month") << u"it_IT"_s << u"5/3/1997"_s << QDate(1997, 3, 5);
        // With the day fixed in 2026, two-digit years fall between 1946 and 2045. So 46 is read as
        // 1946, while 45 in the next row becomes 2045.
        QTest::newRow("80 years back") << u"it_IT"_s << u"01/01/46"_s << QDate(1946, 1, 1);
        QTest::newRow("19 years ahead") << u"it_IT"_s << u"31/12/45"_s << QDate(2045, 12, 31);
        QTest::newRow("year 00") << u"it_IT"_s << u"01/01/00"_s << QDate(2000, 1, 1);
        // A year has two or four digits. Three are refused and not read as the year 997 or 1997.
        QTest::newRow("three-digit year") << u"it_IT"_s << u"05/03/997"_s << QDate();
        QTest::newRow("two fields") << u"it_IT"_s << u"05/03"_s << QDate();
        QTest::newRow("four fields") << u"it_IT"_s << u"05/03/19/97"_s << QDate();
        QTest::newRow("doubled separator") << u"it_IT"_s << u"05//03/1997"_s << QDate();
        QTest::newRow("30 April only") << u"it_IT"_s << u"31/04/1997"_s << QDate();
        QTest::newRow("blanks around") << u"it_IT"_s << u" 05 / 03 / 1997 "_s << QDate(1997, 3, 5);
        QTest::newRow("text before") << u"it_IT"_s << u"il 05/03/1997"_s << QDate();
        QTest::newRow("a separator after") << u"it_IT"_s << u"05/03/1997/"_s << QDate();
        // IsDateText accepts these eight digits, but here the separators must be present.
        // TextForms::slashedDate is what puts them in.
        QTest::newRow("digits alone") << u"it_IT"_s << u"05031997"_s << QDate();
        QTest::newRow("a letter for a separator") << u"it_IT"_s << u"05x03x1997"_s << QDate();
        QTest::newRow("empty") << u"it_IT"_s << QString() << QDate();
        // The month comes first in this region, so 3/5 is the fifth of March.
        QTest::newRow("en: month first") << u"en_US"_s << u"3/5/97"_s << QDate(1997, 3, 5);
        QTest::newRow("es: two digits each") << u"es_ES"_s << u"05/03/1997"_s << QDate(1997, 3, 5);
        // The Bulgarian short date ends in a mark of its own, which must be accepted. Other text,
        // such as the "il" in front of an Italian date, is refused.
        QTest::newRow("bg: quoted era mark") << u"bg_BG"_s << u"05.03.1997 г."_s << QDate(1997, 3, 5);
    }
    void parseDate()
    {
        QFETCH(QString, region);
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        useRegion(region);
        // Fixes the day, because the century given to a two-digit year depends on it. Without this
        // the rows for 46 and 45 would change their result as the years pass.
        Clock::setToday(QDate(2026, 6, 15));
        const std::optional<QDate> date = TextForms::parseDate(text);
        QCOMPARE(date.value_or(QDate()), expected);
    }

    void dateForms_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("dayMonth");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("twoDigitYear");
        const QDate march5(1997, 3, 5);
        // The year text starts with a blank, so it can follow the day and month directly: "05/03"
        // and " 1997" give "05/03 1997".
        QTest::newRow("it") << u"it_IT"_s << march5 << u"05/03/1997"_s << u"05/03"_s << u" 1997"_s << u"97"_s;
        QTest::newRow("es") << u"es_ES"_s << march5 << u"05/03/1997"_s << u"05/03"_s << u" 1997"_s << u"97"_s;
        QTest::newRow("en") << u"en_US"_s << march5 << u"03/05/1997"_s << u"03/05"_s << u" 1997"_s << u"97"_s;
        QTest::newRow("de") << u"de_DE"_s << march5 << u"05.03.1997"_s << u"05.03"_s << u" 1997"_s << u"97"_s;
        // The two-digit year keeps its leading zero: 2003 gives "03", not "3".
        QTest::newRow("2003") << u"it_IT"_s << QDate(2003, 11, 21) << u"21/11/2003"_s << u"21/11"_s << u" 2003"_s
                              << u"03"_s;
        // The C locale writes the month as a word in its short date. The text must still come out
        // in figures, day first and with slashes.
        QTest::newRow("month in words") << u"C"_s << march5 << u"05/03/1997"_s << u"05/03"_s << u" 1997"_s << u"97"_s;
        // A null date gives empty texts in all four forms.
        QTest::newRow("no date") << u"it_IT"_s << QDate() << QString() << QString() << QString() << QString();
    }
    void dateForms()
    {
        QFETCH(QString, region);
        QFETCH(QDate, date);
        useRegion(region);
        QTEST(TextForms::fullDateText(date), "full");
        QTEST(TextForms::dayMonthText(date), "dayMonth");
        QTEST(TextForms::yearText(date), "year");
        QTEST(TextForms::twoDigitYearText(date), "twoDigitYear");
    }

    void amountText_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<qint64>("tenThousandths");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed"); // through AggiungiPunti
        QTest::newRow("it") << u"it_IT"_s << qint64(15005000) << u"1500,5"_s << u"1.500,5"_s;
        QTest::newRow("en") << u"en_US"_s << qint64(15005000) << u"1500.5"_s << u"1,500.5"_s;
        QTest::newRow("de") << u"de_DE"_s << qint64(15005000) << u"1500,5"_s << u"1.500,5"_s;
        // The sum is 3000 ten-thousandths and so exactly 0,3. Adding 0.1 and 0.2 as doubles would
        // leave a tail of wrong digits. The printed form is "0" because AggiungiPunti drops the
        // decimals of a zero whole part.
        QTest::newRow("0,1 + 0,2") << u"it_IT"_s << qint64(1000 + 2000) << u"0,3"_s << u"0"_s;
        QTest::newRow("smallest step") << u"it_IT"_s << qint64(1) << u"0,0001"_s << u"0"_s;
        QTest::newRow("whole") << u"it_IT"_s << qint64(12345670000) << u"1234567"_s << u"1.234.567"_s;
        QTest::newRow("zero") << u"it_IT"_s << qint64(0) << u"0"_s << u"0"_s;
        QTest::newRow("negative") << u"it_IT"_s << qint64(-15005000) << u"-1500,5"_s << u"-1.500,5"_s;
        // This value has 19 digits, more than a double can hold exactly, so a detour through
        // floating point would spoil the last decimals.
        QTest::newRow("beyond doubles") << u"it_IT"_s << std::numeric_limits<qint64>::max() << u"922337203685477,5807"_s
                                        << u"922.337.203.685.477,5807"_s;
        // The lowest qint64 has no positive counterpart in 64 bits, so simply changing its sign
        // before writing the digits would overflow.
        QTest::newRow("lowest") << u"it_IT"_s << std::numeric_limits<qint64>::min() << u"-922337203685477,5808"_s
                                << u"-922.337.203.685.477,5808"_s;
    }
    // Checks one stored amount three ways: plain, grouped by AggiungiPunti, and its decimals
    // alone. The decimals must match whatever follows the decimal sign in the plain text, which is
    // nothing for a whole amount.
    void amountText()
    {
        QFETCH(QString, region);
        QFETCH(qint64, tenThousandths);
        useRegion(region);
        const QString text = TextForms::amountText(tenThousandths);
        QTEST(text, "text");
        QTEST(AggiungiPunti(text), "printed");
        // The decimals on their own are those the text shows.
        QCOMPARE(TextForms::decimalDigits(tenThousandths), text.section(QLocale().decimalPoint(), 1));
    }

    void moneyText_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<qint64>("tenThousandths");
        QTest::addColumn<QString>("text");
        // Tells whether the amount can stand on a check: it must be above zero and a multiple of
        // 100 ten-thousandths, which is one cent.
        QTest::addColumn<bool>("checkAmount"); // above zero, in cents
        // 8505000 is 850,5 and is filled up to two decimals, where amountText would stop at one.
        QTest::newRow("cents") << u"it_IT"_s << qint64(8505000) << u"850,50"_s << true;
        QTest::newRow("whole") << u"it_IT"_s << qint64(450000) << u"45,00"_s << true;
        QTest::newRow("grouped") << u"it_IT"_s << qint64(120000000) << u"12.000,00"_s << true;
        // Unlike AggiungiPunti, the money text keeps the decimals when the whole part is zero.
        QTest::newRow("below one") << u"it_IT"_s << qint64(5000) << u"0,50"_s << true;
        // 100 ten-thousandths are one cent, the smallest amount a check can carry.
        QTest::newRow("one cent") << u"it_IT"_s << qint64(100) << u"0,01"_s << true;
        QTest::newRow("below zero") << u"it_IT"_s << qint64(-5000) << u"-0,50"_s << false;
        QTest::newRow("negative, grouped") << u"it_IT"_s << qint64(-12345670000) << u"-1.234.567,00"_s << false;
        QTest::newRow("zero") << u"it_IT"_s << qint64(0) << u"0,00"_s << false;
        // Digits beyond the cents, from another program, are shown, never rounded away.
        QTest::newRow("beyond the cents") << u"it_IT"_s << qint64(123450) << u"12,345"_s << false;
        QTest::newRow("smallest step") << u"it_IT"_s << qint64(1) << u"0,0001"_s << false;
        // 2147483647 units times 10000 needs far more than 32 bits, so the stored amount has to
        // stay a qint64 throughout.
        QTest::newRow("largest int") << u"it_IT"_s << qint64(21474836470000) << u"2.147.483.647,00"_s << true;
        QTest::newRow("lowest") << u"it_IT"_s << std::numeric_limits<qint64>::min() << u"-922.337.203.685.477,5808"_s
                                << false;
        QTest::newRow("en") << u"en_US"_s << qint64(120005000) << u"12,000.50"_s << true;
        QTest::newRow("de") << u"de_DE"_s << qint64(120005000) << u"12.000,50"_s << true;
    }
    // The text the windows and checks show, read back as a typed amount, gives the stored amount.
    void moneyText()
    {
        QFETCH(QString, region);
        QFETCH(qint64, tenThousandths);
        useRegion(region);
        QTEST(TextForms::moneyText(tenThousandths), "text");
        QTEST(TextForms::isCheckAmount(tenThousandths), "checkAmount");
        // Grouping the bare text again must give the money text. This holds for the negative rows
        // and for those with digits beyond the cents too.
        QCOMPARE(TextForms::groupedAmount(TextForms::bareMoneyText(tenThousandths)),
                 TextForms::moneyText(tenThousandths));
        // A sum that fits in 64 bits reads as the amount of that value.
        QCOMPARE(TextForms::moneySumText(tenThousandths), TextForms::moneyText(tenThousandths));
    }

    void moneySumText_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("italian");
        QTest::addColumn<QString>("english");
        QTest::newRow("zero") << qint64(0) << u"0,00"_s << u"0.00"_s;
        QTest::newRow("cents") << qint64(1200) << u"0,12"_s << u"0.12"_s;
        QTest::newRow("thousands") << qint64(12345670000) << u"1.234.567,00"_s << u"1,234,567.00"_s;
        // Two decimals are the least shown, not the most: 10001 gives "1,0001", and 10010 in the
        // next row drops its last zero and gives "1,001".
        QTest::newRow("four decimals") << qint64(10001) << u"1,0001"_s << u"1.0001"_s;
        QTest::newRow("three decimals") << qint64(10010) << u"1,001"_s << u"1.001"_s;
        QTest::newRow("negative") << qint64(-12345000) << u"-1.234,50"_s << u"-1,234.50"_s;
    }
    void moneySumText()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, italian);
        QFETCH(QString, english);
        QCOMPARE(TextForms::moneySumText(stored), italian);
        // The region is changed just for this one call and put back before the comparison, since a
        // failing QCOMPARE returns at once.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const QString inEnglish = TextForms::moneySumText(stored);
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        QCOMPARE(inEnglish, english);
    }
    // Two of the largest stored amounts, either way, pass 64 bits; the text stays exact.
    void moneySumBeyondSixtyFourBits()
    {
        // Declared as AmountSum so that the additions below are done in that wider type. Two
        // qint64 values would overflow before moneySumText saw them.
        const TextForms::AmountSum most = std::numeric_limits<qint64>::max();
        const TextForms::AmountSum least = std::numeric_limits<qint64>::min();
        QCOMPARE(TextForms::moneySumText(most + most), u"1.844.674.407.370.955,1614"_s);
        // Twice the lowest amount is -18446744073709551616, and the last four digits are its
        // decimals.
        QCOMPARE(TextForms::moneySumText(least + least), u"-1.844.674.407.370.955,1616"_s);
    }

    void parseInvariantAmount_data()
    {
        QTest::addColumn<QString>("text");
        // The value -1 marks a refusal. Negative amounts are accepted, so "-0.0001" would really
        // give -1 and cannot be used as a row here.
        QTest::addColumn<qint64>("tenThousandths"); // -1: refused
        QTest::newRow("whole") << u"1234"_s << qint64(12340000);
        QTest::newRow("one decimal") << u"1234.5"_s << qint64(12345000);
        QTest::newRow("four decimals, exactly") << u"1234.9999"_s << qint64(12349999);
        // One side of the point may be missing, as here and in the next row, but not both: the
        // point alone is refused further down.
        QTest::newRow("a point and no decimals") << u"5."_s << qint64(50000);
        QTest::newRow("no whole part") << u".5"_s << qint64(5000);
        QTest::newRow("negative") << u"-0.25"_s << qint64(-2500);
        QTest::newRow("leading zeros") << u"0007.0100"_s << qint64(70100);
        // The result has 19 digits and must be right to the last one, which rules out reading the
        // text as a double.
        QTest::newRow("the largest amount") << u"922337203685476.9999"_s << qint64(9223372036854769999);
        // A fifth decimal cannot be stored, so the text is refused and not rounded.
        QTest::newRow("five decimals") << u"1234.99999"_s << qint64(-1);
        // As a double this text would become 1235 and look like a good whole amount. The decimals
        // must be counted in the text itself.
        QTest::newRow("decimals a double rounds up") << u"1234.9999999999999999"_s << qint64(-1);
        // The number overflows 64 bits even before it is multiplied by 10000, and must be refused
        // without wrapping round.
        QTest::newRow("beyond the ten-thousandths") << u"99999999999999999999"_s << qint64(-1);
        // The decimal sign is the point whatever the region, so the comma an Italian user would
        // type is refused here.
        QTest::newRow("decimal comma") << u"1,5"_s << qint64(-1);
        QTest::newRow("exponent") << u"1e5"_s << qint64(-1);
        QTest::newRow("a point alone") << u"."_s << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("a blank") << u" 5"_s << qint64(-1);
        QTest::newRow("a plus") << u"+5"_s << qint64(-1);
    }
    void parseInvariantAmount()
    {
        QFETCH(QString, text);
        QFETCH(qint64, tenThousandths);
        const std::optional<qint64> parsed = TextForms::parseInvariantAmount(text);
        // Compares acceptance first; the value is looked at only when there is one.
        QCOMPARE(parsed.has_value(), tenThousandths != -1);
        if (parsed)
            QCOMPARE(*parsed, tenThousandths);
    }
};

ASSEGNI_TEST_MAIN(TestTextForms)
#include "tst_textforms.moc"
