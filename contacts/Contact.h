// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace contacts {

// One postal address of a contact, as a contacts file gives it. Texts are as the file holds
// them once decoded and unescaped; trimming and the layout of the lines are the composer's.
struct PostalAddress {
    // Lower case, without "pref": "home", "work", "postal", ...
    QStringList types;
    // The formatted address lines (a vCard LABEL, a "Formatted" column), when the file gives
    // them; they are the address's lines then, instead of the parts below.
    QStringList label;
    QString poBox;
    QString extended;
    QStringList street;
    QString locality;
    QString region;
    QString postcode;
    QString country;
    // An ISO 3166 country code given beside the address (vCard 4.0 CC, Apple's X-ABADR).
    QString countryCode;
    // The seven lines of a record, slot by slot, from the "Line 1" to "Line 7" columns of this
    // program's own CSV export: stored as they are, empty slots included.
    std::optional<std::array<QString, addressbook::addrLineCount>> recordLines;
};

struct Contact {
    // The line of the file where the contact begins, counted from 1.
    int line = 0;
    QString name;
    QString organisation;
    std::vector<PostalAddress> addresses;
    // A record of this program's own vCard export whose visible fields are still as the export
    // wrote them: stored byte for byte, in place of anything composed from the addresses.
    std::optional<addressbook::TAddrRec> record;
};

// Hears the contacts of a file one at a time, in the file's order.
class ContactSink {
public:
    virtual ~ContactSink() = default;
    // Before the first contact: about how many contacts the file holds, to make room for them.
    virtual void expect(std::size_t contacts) { static_cast<void>(contacts); }
    // A contact with a postal address (or a record of this program's export), which lives for
    // the call only.
    virtual void take(Contact&& contact) = 0;
};

// What one contacts file holds.
struct ContactFile {
    QString fileName;
    // The contacts with at least one postal address (or a record of this program's export), in
    // the file's order.
    std::vector<Contact> contacts;
    // Contacts without any postal address, left out.
    int skipped = 0;
};

// Keeps every contact a file hands over.
class ContactCollector : public ContactSink {
public:
    explicit ContactCollector(ContactFile& file)
        : file_(file)
    {
    }
    void expect(std::size_t contacts) override { file_.contacts.reserve(contacts); }
    void take(Contact&& contact) override { file_.contacts.push_back(std::move(contact)); }

private:
    ContactFile& file_;
};

// Every contact of one file in a ContactFile; `read` hands them to the sink it is given and
// answers how many it skipped.
template <typename Read> ContactFile collectContacts(const QString& fileName, Read&& read)
{
    ContactFile file;
    file.fileName = fileName;
    ContactCollector collector(file);
    file.skipped = std::forward<Read>(read)(collector);
    return file;
}

} // namespace contacts
