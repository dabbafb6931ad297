// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ConfigRec.h"

#include <QString>

#include <cstdint>
#include <ostream>

namespace addressbook {
class AddressPage;
}
namespace app {
class Wizard;
class WizardPage;
} // namespace app

// What sets the two address pages apart, as the tests find and check them: the names of the
// controls that differ, the book, the texts, and where each page stands in the wizard. Written
// from the pages' description, not taken from the program's own table, so that a slip there
// shows here.
struct AddressPageNames {
    const char* name;  // names the tests of each page: "Recipient", "Return"
    const char* label; // in messages: "recipient page"
    bool recipient;
    const char* book;
    const char* memo;
    const char* choice;
    const char* fontName;
    const char* fontSize;
    const char* save;
    const char* color;
    const char* fontGroup;
    const char* caption; // the address group's caption before any record is shown
    const char* noBookChoice;
    settings::TFontRec settings::TConfigRec::*storedFont;
    std::int32_t settings::TConfigRec::*storedIndex;
    addressbook::AddressPage* (*page)(const app::Wizard&);
    std::int32_t (*current)(const app::Wizard&);
    // The pages that Back and Next show.
    app::WizardPage* (*previous)(const app::Wizard&);
    app::WizardPage* (*next)(const app::Wizard&);

    // The address group's caption while record `number` (from 1) is on show.
    QString recordCaption(int number) const;
    // Its caption after "Clear Addr".
    QString newCaption() const;

    friend void PrintTo(const AddressPageNames& page, std::ostream* out) { *out << page.name; }
};

extern const AddressPageNames recipientPage;
extern const AddressPageNames returnPage;
inline const AddressPageNames* const addressPages[] = {&recipientPage, &returnPage};
