// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ConfigRec.h"

namespace settings {

namespace {

void applyFontDefaults(TFontRec& font)
{
    font.Name.assign("System");
    font.Size = 10;
    font.Color = 0;
    font.Style = 0;
}

} // namespace

void ApplyDefaults(TConfigRec& config)
{
    config.RetRecNo = 0;
    config.AddrRecNo = 0;
    applyFontDefaults(config.AddrFont);
    applyFontDefaults(config.RetFont);
    config.FeedOrientation = 0;
    config.FeedPosition = 0;
    config.SizeIndex = 0;
    config.EnvWidth = Real6{{0x83, 0, 0, 0, 0, 0x50}};  // 6.5
    config.EnvHeight = Real6{{0x82, 0, 0, 0, 0, 0x68}}; // 3.625
}

} // namespace settings
