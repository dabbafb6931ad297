// SPDX-License-Identifier: GPL-3.0-or-later
#include "size/NumberText.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

using size::readNumber;
using size::textToFloat;

namespace {

struct Reading {
    const char* name;
    std::string text;
    std::optional<long double> value;
};

void PrintTo(const Reading& r, std::ostream* os)
{
    *os << r.name;
}

class NumberReading : public ::testing::TestWithParam<Reading> {};

TEST_P(NumberReading, ReadsTheValueOrRefusesAndRaisesTheConversionError)
{
    const Reading& r = GetParam();
    const std::optional<long double> got = readNumber(r.text);
    if (r.value) {
        ASSERT_TRUE(got) << '"' << r.text << '"';
        EXPECT_EQ(*got, *r.value) << '"' << r.text << '"';
        EXPECT_EQ(std::signbit(*got), std::signbit(*r.value));
        EXPECT_EQ(textToFloat(r.text), *r.value);
    } else {
        EXPECT_FALSE(got) << '"' << r.text << "\" read as " << static_cast<double>(*got);
        try {
            textToFloat(r.text);
            ADD_FAILURE() << "no error for \"" << r.text << '"';
        } catch (const platform::EConvertError& error) {
            EXPECT_EQ(error.message(), "'" + r.text + "' is not a valid floating point value");
        }
    }
}

const std::optional<long double> no = std::nullopt;

const Reading readings[] = {
    Reading{"plain", "6.5", 6.5L},
    Reading{"plus sign", "+5", 5.0L},
    Reading{"blanks around", " 5 ", 5.0L},
    Reading{"many blanks", "   -7   ", -7.0L},
    Reading{"trailing separator", "5.", 5.0L},
    Reading{"leading separator", ".5", 0.5L},
    Reading{"exponent zero", "5e0", 5.0L},
    Reading{"capital exponent", "1E3", 1000.0L},
    Reading{"signed exponent", "2.5e-1", 0.25L},
    Reading{"plus exponent", "1e+3", 1000.0L},
    Reading{"zero", "0", 0.0L},
    Reading{"negative zero", "-0", -0.0L},
    Reading{"negative", "-2.5", -2.5L},
    Reading{"leading zeros", "007.250", 7.25L},
    Reading{"extended precision", "0.1", 0.1L},
    Reading{"beyond double range", "1e400", 1e400L},
    Reading{"largest extended order", "1.18e4932", 1.18e4932L},
    Reading{"too small reads as zero", "1e-5000", 0.0L},
    Reading{"lone separator is zero", ".", 0.0L},
    Reading{"signed lone separator", "-.", -0.0L},
    Reading{"exponent letter alone is no exponent", "5e", 5.0L},
    Reading{"exponent sign alone is no exponent", "5e-", 5.0L},
    Reading{"empty", "", no},
    Reading{"blanks alone", "   ", no},
    Reading{"minus alone", "-", no},
    Reading{"plus alone", "+", no},
    Reading{"two separators", "5..5", no},
    Reading{"separator twice", "1.5.", no},
    Reading{"inner blank", "5 5", no},
    Reading{"word", "five", no},
    Reading{"comma after number", "9.5,", no},
    Reading{"comma separator", "5,5", no},
    Reading{"two signs", "+-5", no},
    Reading{"exponent without mantissa", "e5", no},
    Reading{"fractional exponent", "1e5.5", no},
    Reading{"two exponents", "5e5e5", no},
    Reading{"blank inside exponent", "5e 5", no},
    Reading{"hexadecimal", "0x10", no},
    Reading{"infinity word", "inf", no},
    Reading{"not a number word", "nan", no},
    Reading{"tab is not a blank", "5\t", no},
    Reading{"full-width digit", "\xEF\xBC\x95", no},
    Reading{"beyond extended range", "1e5000", no},
    Reading{"negative beyond extended range", "-1.2e4932", no},
};

INSTANTIATE_TEST_SUITE_P(Texts, NumberReading, ::testing::ValuesIn(readings),
                         [](const ::testing::TestParamInfo<Reading>& row) {
                             std::string name = row.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(NumberReading, KeepsTheTextAsTypedInTheErrorMessage)
{
    try {
        textToFloat(" 12 x ");
        FAIL() << "no error";
    } catch (const platform::EConvertError& error) {
        EXPECT_EQ(error.message(), "' 12 x ' is not a valid floating point value");
    }
}

TEST(NumberReading, UsesTheFullStopWhateverTheRegionalSettings)
{
#ifdef POSTWAIN_COMMA_LOCALES
    ::setenv("LOCPATH", POSTWAIN_COMMA_LOCALES, 1);
#endif
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        if (std::getenv("CI"))
            FAIL() << "no locale with a decimal comma could be made or found";
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    const std::optional<long double> point = readNumber("3.625");
    const std::optional<long double> comma = readNumber("3,625");
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, 3.625L);
    EXPECT_FALSE(comma);
}

} // namespace
