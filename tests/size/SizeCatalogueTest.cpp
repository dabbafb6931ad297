// SPDX-License-Identifier: GPL-3.0-or-later
#include "size/SizeCatalogue.h"
#include "settings/Real6.h"
#include "size/NumberText.h"

#include <gtest/gtest.h>

#include <string>

using size::SizeCatalogue;

namespace {

TEST(SizeCatalogue, EveryDimensionReadsAndIsStoredExactly)
{
    for (const size::TSizeEntry& entry : SizeCatalogue) {
        SCOPED_TRACE(entry.ListText);
        const long double width = size::textToFloat(entry.WidthText);
        const long double height = size::textToFloat(entry.HeightText);
        EXPECT_GT(width, height) << "the width is the long side";
        for (long double value : {width, height}) {
            settings::Real6 field{};
            settings::EncodeReal6(value, field);
            EXPECT_EQ(settings::DecodeReal6(field), value);
        }
    }
}

TEST(SizeCatalogue, EntriesOnlyAtTheElevenIndexes)
{
    EXPECT_EQ(size::sizeEntry(-1), nullptr);
    EXPECT_EQ(size::sizeEntry(11), nullptr);
    EXPECT_EQ(size::sizeEntry(0), &SizeCatalogue[0]);
    EXPECT_EQ(size::sizeEntry(10), &SizeCatalogue[10]);
    EXPECT_EQ(std::string(SizeCatalogue[3].ListText), "#10 Envelope, 4 1/8- by 9 1/2-inches");
    EXPECT_EQ(std::string(SizeCatalogue[5].WidthText), "11.0");
    EXPECT_EQ(std::string(SizeCatalogue[10].HeightText), "4.375");
}

} // namespace
