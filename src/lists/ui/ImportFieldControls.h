#pragma once

#include "lists/ImportFormat.h"
#include "shell/Texts.h"

#include <array>

// The import window's six fields, as its controls are named and captioned.
namespace ImportFieldControls {

struct FieldControls {
    const char *check;
    const char *box;
    Text caption;
};
inline constexpr std::array<FieldControls, ImportFormat::FieldCount> Fields{{
    {"chkImporto", "txtImporto", Text::DatoImporto},
    {"chkData", "txtData", Text::DatoData},
    {"chkCittà", "txtCittà", Text::DatoCitta},
    {"chkIntestazione", "txtIntestazione", Text::DatoIntestazione},
    {"chkFirma", "txtFirma", Text::DatoFirma},
    {"chkCausa", "txtCausale", Text::DatoCausale},
}};

} // namespace ImportFieldControls
