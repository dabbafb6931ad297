// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/LocalityForm.h"

#include <QHash>

#include <array>
#include <initializer_list>

namespace contacts {

namespace {

enum class Part { City, Region, Postcode };

// One part of a locality line and what stands before it when a part precedes it on the line.
struct Piece {
    const char* separator;
    Part part;
};

// A form: its lines, each a list of pieces.
using Form = std::initializer_list<std::initializer_list<Piece>>;

const Form american = {{{"", Part::City}, {", ", Part::Region}, {" ", Part::Postcode}}};
// Canada Post: one space before the province, two before the postal code.
const Form canadian = {{{"", Part::City}, {" ", Part::Region}, {"  ", Part::Postcode}}};
const Form australian = {{{"", Part::City}, {" ", Part::Region}, {" ", Part::Postcode}}};
const Form european = {{{"", Part::Postcode}, {" ", Part::City}}};
const Form italian = {{{"", Part::Postcode}, {" ", Part::City}, {" ", Part::Region}}};
const Form british = {{{"", Part::City}}, {{"", Part::Postcode}}};

struct Country {
    const char* code;
    const Form* form;
    // Its names, as contact programs write them: in English, in its own languages, abbreviated.
    std::initializer_list<const char*> names;
};

const Country countries[] = {
    {"US",
     &american,
     {"USA", "U.S.A.", "U.S.", "United States", "United States of America", "Vereinigte Staaten",
      "États-Unis"}},
    {"CA", &canadian, {"Canada", "Kanada"}},
    {"AU", &australian, {"Australia", "Australien"}},
    {"GB",
     &british,
     {"United Kingdom", "UK", "U.K.", "Great Britain", "England", "Scotland", "Wales",
      "Northern Ireland", "Vereinigtes Königreich", "Großbritannien", "Royaume-Uni"}},
    {"IE", &british, {"Ireland", "Éire", "Irland"}},
    {"IT", &italian, {"Italy", "Italia", "Italien", "Italie"}},
    {"DE", &european, {"Germany", "Deutschland", "Allemagne", "Alemania", "Germania"}},
    {"AT", &european, {"Austria", "Österreich", "Autriche"}},
    {"CH", &european, {"Switzerland", "Schweiz", "Suisse", "Svizzera", "Svizra"}},
    {"LI", &european, {"Liechtenstein"}},
    {"FR", &european, {"France", "Frankreich", "Francia"}},
    {"BE", &european, {"Belgium", "Belgique", "België", "Belgien"}},
    {"NL",
     &european,
     {"Netherlands", "The Netherlands", "Nederland", "Holland", "Niederlande", "Pays-Bas"}},
    {"LU", &european, {"Luxembourg", "Luxemburg"}},
    {"DK", &european, {"Denmark", "Danmark", "Dänemark"}},
    {"NO", &european, {"Norway", "Norge", "Norwegen"}},
    {"SE", &european, {"Sweden", "Sverige", "Schweden"}},
    {"FI", &european, {"Finland", "Suomi", "Finnland"}},
    {"IS", &european, {"Iceland", "Ísland", "Island"}},
    {"ES", &european, {"Spain", "España", "Spanien", "Espagne"}},
    {"PT", &european, {"Portugal"}},
    {"PL", &european, {"Poland", "Polska", "Polen", "Pologne"}},
    {"CZ", &european, {"Czechia", "Czech Republic", "Česko", "Česká republika", "Tschechien"}},
    {"SK", &european, {"Slovakia", "Slovensko", "Slowakei"}},
    {"SI", &european, {"Slovenia", "Slovenija", "Slowenien"}},
    {"HR", &european, {"Croatia", "Hrvatska", "Kroatien"}},
    {"GR", &european, {"Greece", "Ελλάδα", "Griechenland"}},
};

// A country's name or code as the table compares it: case folded, without dots and with single
// spaces.
QString key(const QString& text)
{
    return text.toCaseFolded().remove(u'.').simplified();
}

const QHash<QString, const Form*>& formsByKey()
{
    static const QHash<QString, const Form*> forms = [] {
        QHash<QString, const Form*> table;
        for (const Country& country : countries) {
            table.insert(key(QString::fromLatin1(country.code)), country.form);
            for (const char* name : country.names)
                table.insert(key(QString::fromUtf8(name)), country.form);
        }
        return table;
    }();
    return forms;
}

const Form& formFor(const QString& country, const QString& countryCode, const QString& region)
{
    const auto& forms = formsByKey();
    for (const QString& known : {countryCode, country}) {
        if (const auto it = forms.find(key(known)); !known.isEmpty() && it != forms.end())
            return **it;
    }
    return region.isEmpty() ? european : american;
}

} // namespace

QStringList localityLines(const QString& country, const QString& countryCode,
                          const QString& locality, const QString& region, const QString& postcode)
{
    const std::array<const QString*, 3> parts = {&locality, &region, &postcode};
    QStringList lines;
    for (const auto& pieces : formFor(country, countryCode, region)) {
        QString line;
        for (const Piece& piece : pieces) {
            const QString& text = *parts[std::size_t(piece.part)];
            if (text.isEmpty())
                continue;
            if (!line.isEmpty())
                line += QString::fromLatin1(piece.separator);
            line += text;
        }
        if (!line.isEmpty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace contacts
