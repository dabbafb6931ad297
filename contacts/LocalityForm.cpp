// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/LocalityForm.h"

#include <QHash>

#include <array>
#include <cstring>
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

// The form of a country's name or code, or none. The few countries of a file repeat from one
// address to the next, so the answers are kept by the text as it stands, a bounded number.
const Form* knownForm(const QString& known)
{
    if (known.isEmpty())
        return nullptr;
    constexpr qsizetype keptAnswers = 256;
    thread_local QHash<QString, const Form*> answers;
    if (const auto kept = answers.constFind(known); kept != answers.cend())
        return *kept;
    const auto& forms = formsByKey();
    const auto it = forms.find(key(known));
    const Form* form = it != forms.end() ? *it : nullptr;
    if (answers.size() == keptAnswers)
        answers.clear();
    answers.insert(known, form);
    return form;
}

const Form& formFor(const QString& country, const QString& countryCode, const QString& region)
{
    for (const QString& known : {countryCode, country}) {
        if (const Form* form = knownForm(known))
            return *form;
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
        qsizetype length = 0;
        for (const Piece& piece : pieces)
            length +=
                parts[std::size_t(piece.part)]->size() + qsizetype(std::strlen(piece.separator));
        line.reserve(length);
        for (const Piece& piece : pieces) {
            const QString& text = *parts[std::size_t(piece.part)];
            if (text.isEmpty())
                continue;
            if (!line.isEmpty())
                line += QLatin1StringView(piece.separator);
            line += text;
        }
        if (!line.isEmpty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace contacts
