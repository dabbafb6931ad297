// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace contacts {

// The line or lines of an address that hold the town, the region and the postcode, in the
// order the country's post writes them: "Springfield, IL 62701" in the United States,
// "80331 München" in Germany, "London" above "SW3 4NB" in the United Kingdom. The country is
// known by its ISO 3166 code (`countryCode`) or its name (`country`, in English or in its own
// language); without either, an address with a region takes the American form and one without
// the European form. Empty parts drop out with their separators.
QStringList localityLines(const QString& country, const QString& countryCode,
                          const QString& locality, const QString& region, const QString& postcode);

} // namespace contacts
