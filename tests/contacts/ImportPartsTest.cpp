// SPDX-License-Identifier: GPL-3.0-or-later
// A vCard file read in parts on several threads gives what reading it whole gives: the same
// records, changes and skipped contacts, and the same error for a file that cannot be read.
#include "tests/contacts/ContactsTestSupport.h"

#include "contacts/ContactImport.h"
#include "contacts/ContactsError.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using addressbook::TAddrRec;

// Splits the file at nearly every vCard, where the import splits it in four.
const contacts::ImportParts manyParts{64, 1};
const contacts::ImportParts onePart{1, 1};

void writeFile(const QByteArray& bytes)
{
    QFile file(QStringLiteral("contacts.vcf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The book that the file's records make, in their order.
Bytes bookOfImport(const contacts::ImportedFile& file)
{
    std::vector<TAddrRec> records;
    for (const auto& part : file.records())
        records.insert(records.end(), part.begin(), part.end());
    return bookOf(records);
}

QString importErrorOf(const contacts::ImportParts& split)
{
    try {
        contacts::importContactFile(QStringLiteral("contacts.vcf"), {}, split);
    } catch (const contacts::ContactsError& error) {
        return error.message();
    }
    return {};
}

// The real-looking exports of three programs, one after another, many times: quoted-printable
// Latin-1, folded UTF-8 and labels, vCard 4.0, contacts without an address, letters that the
// books lack, and a vCard within a vCard.
QByteArray mixedExports(int times)
{
    const QByteArray agent = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Boss\r\nAGENT:\r\nBEGIN:VCARD\r\n"
                             "VERSION:2.1\r\nFN:Assistant\r\nADR:;;1 Side St;Leeds;;;\r\n"
                             "END:VCARD\r\nADR:;;2 Main St;Leeds;;;\r\nEND:VCARD\r\n";
    QByteArray all;
    for (int i = 0; i < times; ++i)
        all += fixture("phone-2.1-latin1.vcf") + fixture("desktop-3.0-label.vcf") + agent + "\r\n" +
               fixture("server-4.0.vcf");
    return all;
}

TEST(ImportParts, ReadingInPartsGivesWhatReadingWholeGives)
{
    ScopedWorkDir dir;
    writeFile(mixedExports(40));
    const auto whole = contacts::importContactFile(QStringLiteral("contacts.vcf"), {}, onePart);
    const auto parts = contacts::importContactFile(QStringLiteral("contacts.vcf"), {}, manyParts);
    EXPECT_EQ(whole.parts.size(), 1u);
    EXPECT_GT(parts.parts.size(), 1u);
    EXPECT_EQ(parts.recordCount(), whole.recordCount());
    EXPECT_EQ(whole.recordCount(), 40u * 13);
    EXPECT_EQ(bookOfImport(parts), bookOfImport(whole));
    EXPECT_EQ(parts.changes, whole.changes);
    EXPECT_EQ(parts.skipped, whole.skipped);
    // Each part names the lines of the whole file.
    ASSERT_EQ(whole.changes.size(), 40);
    const auto lineOf = [](const QString& change) { return change.section(u':', 1, 1).toInt(); };
    EXPECT_EQ(lineOf(parts.changes.last()),
              lineOf(parts.changes.first()) + 39 * int(mixedExports(1).count('\n')));
}

// The only vCard that begins after the middle of the file is one within another vCard: the part
// that begins there is no file of its own, and the file is read whole instead.
TEST(ImportParts, APartThatWouldBeginInsideAVCardIsNotReadOnItsOwn)
{
    ScopedWorkDir dir;
    writeFile("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Boss\r\nNOTE:" + QByteArray(1000, 'x') +
              "\r\nAGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nFN:Assistant\r\n"
              "ADR:;;1 Side St;Leeds;;;\r\nEND:VCARD\r\nADR:;;2 Main St;Leeds;;;\r\nEND:VCARD\r\n");
    const auto read = contacts::importContactFile(QStringLiteral("contacts.vcf"), {}, {2, 1});
    EXPECT_EQ(read.parts.size(), 1u);
    EXPECT_EQ(bookOfImport(read), bytesOf(recordOf({"Boss", "2 Main St", "Leeds"})));
}

TEST(ImportParts, AFileThatCannotBeReadGivesTheErrorOfReadingItWhole)
{
    ScopedWorkDir dir;
    const QByteArray good = mixedExports(10);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a vCard that breaks off at the end", good + "BEGIN:VCARD\r\nFN:Cut\r\nADR:;;1"},
        {"text outside a vCard in the middle", good + "stray text\r\n" + good},
        {"two faults, the first one named", good + "END:VCARD\r\n" + good + "BEGIN:VCARD\r\n"},
    };
    for (const auto& c : cases) {
        writeFile(c.bytes);
        const QString whole = importErrorOf(onePart);
        EXPECT_FALSE(whole.isEmpty()) << c.what;
        EXPECT_EQ(importErrorOf(manyParts), whole) << c.what;
    }
}

} // namespace
