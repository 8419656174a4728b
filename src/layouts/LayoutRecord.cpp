/*
 * Gives each printed field its two names: the fixed prefix of its archive columns and the text the
 * windows show. The two are kept apart so that a label can change without touching the columns.
 */
#include "layouts/LayoutRecord.h"

#include "shell/Texts.h"

// These literals have to match the columns of existing archives, accent and capitals included.
QString LayoutRecord::columnPrefix(LayoutField f)
{
    switch (f) {
    case LayoutField::Citta: return QStringLiteral("Città");
    case LayoutField::Data: return QStringLiteral("Data");
    case LayoutField::Anno: return QStringLiteral("Anno");
    case LayoutField::Importo: return QStringLiteral("Importo");
    case LayoutField::ImportoLettere: return QStringLiteral("ImportoLettere");
    case LayoutField::Intestazione: return QStringLiteral("Intestazione");
    case LayoutField::Firma: return QStringLiteral("Firma");
    case LayoutField::BisData: return QStringLiteral("BisData");
    case LayoutField::BisImporto: return QStringLiteral("BisImporto");
    case LayoutField::BisIntestazione: return QStringLiteral("BisIntestazione");
    case LayoutField::BisCausa: return QStringLiteral("BisCausa");
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new field is left out.
    return {};
}

// Labels need not resemble the prefixes: BisCausa is shown as CampoCausale and BisData as
// CampoDataMatrice.
QString LayoutRecord::fieldLabel(LayoutField f)
{
    switch (f) {
    case LayoutField::Citta: return Texts::get(Text::CampoCitta);
    case LayoutField::Data: return Texts::get(Text::CampoData);
    case LayoutField::Anno: return Texts::get(Text::CampoAnno);
    case LayoutField::Importo: return Texts::get(Text::CampoImporto);
    case LayoutField::ImportoLettere: return Texts::get(Text::CampoImportoLettere);
    case LayoutField::Intestazione: return Texts::get(Text::CampoIntestazione);
    case LayoutField::Firma: return Texts::get(Text::CampoFirma);
    case LayoutField::BisData: return Texts::get(Text::CampoDataMatrice);
    case LayoutField::BisImporto: return Texts::get(Text::CampoImportoMatrice);
    case LayoutField::BisIntestazione: return Texts::get(Text::CampoIntestazioneMatrice);
    case LayoutField::BisCausa: return Texts::get(Text::CampoCausale);
    }
    return {};
}
