#include "layouts/LayoutRecord.h"

#include "shell/Texts.h"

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
    return {};
}

QString LayoutRecord::fieldLabel(LayoutField f)
{
    switch (f) {
    case LayoutField::Citta: return Texts::get(107);
    case LayoutField::Data: return Texts::get(108);
    case LayoutField::Anno: return Texts::get(109);
    case LayoutField::Importo: return Texts::get(110);
    case LayoutField::ImportoLettere: return Texts::get(111);
    case LayoutField::Intestazione: return Texts::get(112);
    case LayoutField::Firma: return Texts::get(113);
    case LayoutField::BisData: return Texts::get(114);
    case LayoutField::BisImporto: return Texts::get(115);
    case LayoutField::BisIntestazione: return Texts::get(116);
    case LayoutField::BisCausa: return Texts::get(117);
    }
    return {};
}
