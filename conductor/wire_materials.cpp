// SPDX-License-Identifier: GPL-3.0-or-later
#include "conductor/wire_materials.h"

namespace conductor {

const WireMaterial* FindWireMaterial(const QString& text)
{
    for (const WireMaterial& m : WireMaterials)
        if (text == QString::fromUtf8(m.comboText))
            return &m;
    return nullptr;
}

}  // namespace conductor
