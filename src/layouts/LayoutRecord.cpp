#include "layouts/LayoutRecord.h"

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
