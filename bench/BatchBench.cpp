// SPDX-License-Identifier: GPL-3.0-or-later
// The batch program's benchmark: a book of recipients to one PDF file, against the bare Qt
// floor (bare_envelopes) and against glabels-3-batch merging the same addresses from a CSV
// file onto a one-label 9.5 x 4.125 inch template. The three run in turn in each round, and
// the medians are compared. Then the batch program's peak memory as the book grows.
// Run by bench/batch-bench.sh, which installs glabels first.
#include "addressbook/AddrRec.h"
#include "bench/ChildRun.h"
#include "settings/ConfigFile.h"
#include "settings/Real6.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> addressOf(std::size_t i)
{
    const std::string n = std::to_string(i + 1);
    return {"Recipient Number " + n, n + " Highstreet", "Town of " + n, "PC " + n};
}

void writeBook(const fs::path& path, std::size_t count)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < count; ++i) {
        const addressbook::TAddrRec record = addressbook::LinesToRecord(addressOf(i)).record;
        out.write(reinterpret_cast<const char*>(&record), sizeof record);
    }
}

void writeCsv(const fs::path& path, std::size_t count)
{
    std::ofstream out(path, std::ios::trunc);
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<std::string> lines = addressOf(i);
        for (std::size_t k = 0; k < lines.size(); ++k)
            out << (k ? "," : "") << lines[k];
        out << '\n';
    }
}

// A one-label template of the #10 envelope's size, with the return address, the instruction
// line and the four merged fields of the recipient in the same fonts.
void writeGlabelsTemplate(const fs::path& path, const fs::path& csv)
{
    const char* affine = R"( a0="1" a1="0" a2="0" a3="1" a4="0" a5="0")";
    std::ofstream out(path, std::ios::trunc);
    out << R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Postwain" part="10" size="Other" width="9.5in" height="4.125in" description="#10 envelope">
    <Meta category="label"/>
    <Label-rectangle id="0" width="9.5in" height="4.125in" round="0pt">
      <Layout nx="1" ny="1" x0="0pt" y0="0pt" dx="9.5in" dy="4.125in"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="0.125in" y="0in" w="3in" h="0.8in" justify="Left" valign="Top" auto_shrink="False")"
        << affine << R"(>
      <Span font_family="Liberation Serif" font_size="10" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1">Annabel Sender<NL/>Lowfield Road<NL/>Leeds</Span>
    </Object-text>
    <Object-text x="0.125in" y="3.6in" w="3in" h="0.3in" justify="Left" valign="Top" auto_shrink="False")"
        << affine << R"(>
      <Span font_family="Liberation Serif" font_size="10" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1">Do Not Fold</Span>
    </Object-text>
    <Object-text x="3.25in" y="1.5in" w="4.5in" h="1.4in" justify="Left" valign="Top" auto_shrink="False")"
        << affine << R"(>
      <Span font_family="Liberation Sans" font_size="14" font_weight="Bold" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="1"/><NL/><Field name="2"/><NL/><Field name="3"/><NL/><Field name="4"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma" src=")"
        << csv.string() << R"("/>
</Glabels-document>
)";
}

void writeSettings()
{
    settings::TConfigRec config{};
    settings::ApplyDefaults(config);
    settings::EncodeReal6(9.5L, config.EnvWidth);
    settings::EncodeReal6(4.125L, config.EnvHeight);
    config.SizeIndex = 3;
    config.FeedOrientation = 0; // Vertical
    config.FeedPosition = 0;    // Right
    config.AddrFont.Name.assign("Liberation Sans");
    config.AddrFont.Size = 14;
    config.AddrFont.Style = platform::fsBold;
    config.RetFont.Name.assign("Liberation Serif");
    config.RetFont.Size = 10;
    settings::SaveConfig(config);
}

void writeReturnBook()
{
    std::ofstream out("Return.Fil", std::ios::binary | std::ios::trunc);
    const addressbook::TAddrRec record =
        addressbook::LinesToRecord({"Annabel Sender", "Lowfield Road", "Leeds"}).record;
    out.write(reinterpret_cast<const char*>(&record), sizeof record);
}

std::vector<std::string> batchCommand(const std::string& out)
{
    return {POSTWAIN_BATCH, "print", "--records", "all", "--instruction", "Do Not Fold",
            "--paper",      "Env10", "--pdf",     out,   "--quiet"};
}

// The words of one page with their boxes, as pdftotext -bbox reads them; empty without it.
std::string wordsOf(const std::string& pdf, std::size_t page)
{
    const std::string n = std::to_string(page);
    const std::string command =
        "pdftotext -bbox -f " + n + " -l " + n + " " + pdf + " - 2>/dev/null";
    std::string words;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            if (std::string(line).find("<word") != std::string::npos)
                words += line;
        ::pclose(pipe);
    }
    return words;
}

} // namespace

int main(int argc, char* argv[])
{
    int rounds = 5;
    std::size_t recipients = 1000;
    bool memory = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (arg == "--recipients" && i + 1 < argc)
            recipients = std::size_t(std::atol(argv[++i]));
        else if (arg == "--no-memory")
            memory = false;
        else {
            std::fprintf(stderr,
                         "usage: batch_bench [--rounds N] [--recipients N] [--no-memory]\n");
            return 2;
        }
    }

    char pattern[] = "/tmp/postwain-batch-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const fs::path dir = pattern;
    fs::current_path(dir);
    // No printer: every program writes a PDF file on the same sheet, whatever the machine's
    // queues are.
    ::setenv("CUPS_SERVER", (dir / "no-cups.sock").c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);

    writeSettings();
    writeReturnBook();
    writeBook("Address.Fil", recipients);
    writeCsv(dir / "addresses.csv", recipients);
    writeGlabelsTemplate(dir / "envelope.glabels", dir / "addresses.csv");

    std::vector<double> batchTime, floorTime, peerTime, batchMemory, floorMemory, peerMemory;
    for (int round = 0; round < rounds; ++round) {
        const ChildRun batch = runChild(batchCommand("batch.pdf"));
        require(batch, "postwain-batch");
        const ChildRun floor = runChild({BARE_ENVELOPES, "Address.Fil", "Return.Fil", "floor.pdf"});
        require(floor, "bare_envelopes");
        const ChildRun peer = runChild({"glabels-3-batch", "-o", "peer.pdf", "envelope.glabels"});
        require(peer, "glabels-3-batch");
        batchTime.push_back(batch.seconds);
        floorTime.push_back(floor.seconds);
        peerTime.push_back(peer.seconds);
        batchMemory.push_back(batch.mebibytes);
        floorMemory.push_back(floor.mebibytes);
        peerMemory.push_back(peer.mebibytes);
        std::printf("round %d: postwain-batch %.3f s %.1f MiB, floor %.3f s %.1f MiB, "
                    "glabels-3-batch %.3f s %.1f MiB\n",
                    round + 1, batch.seconds, batch.mebibytes, floor.seconds, floor.mebibytes,
                    peer.seconds, peer.mebibytes);
        std::fflush(stdout);
    }

    // The floor is honest only if it draws what the batch program draws.
    for (std::size_t page : {std::size_t(1), recipients}) {
        const std::string words = wordsOf("batch.pdf", page);
        if (words.empty()) {
            std::printf("(pdftotext is missing: the pages were not compared)\n");
            break;
        }
        if (words != wordsOf("floor.pdf", page)) {
            std::fprintf(stderr, "the floor's page %zu differs from postwain-batch's\n", page);
            return 1;
        }
        std::printf("page %zu: the floor draws the same words at the same places\n", page);
    }

    const double batchMedian = median(batchTime);
    const double floorMedian = median(floorTime);
    const double peerMedian = median(peerTime);
    std::printf("\n%zu recipients to one PDF file, medians of %d rounds:\n", recipients, rounds);
    std::printf("| Program | Time | Peak memory |\n|---|---:|---:|\n");
    std::printf("| postwain-batch | %.2f s | %.0f MiB |\n", batchMedian, median(batchMemory));
    std::printf("| bare Qt floor | %.2f s | %.0f MiB |\n", floorMedian, median(floorMemory));
    std::printf("| glabels-3-batch | %.2f s | %.0f MiB |\n", peerMedian, median(peerMemory));
    std::printf("postwain-batch / floor: %.2f (goal: at most 1.5)\n", batchMedian / floorMedian);
    std::printf("glabels-3-batch / postwain-batch: %.1f (goal: at least 10)\n",
                peerMedian / batchMedian);

    if (memory) {
        std::printf("\nPeak memory of postwain-batch as the book grows:\n");
        std::printf("| Recipients | Time | Peak memory |\n|---:|---:|---:|\n");
        for (std::size_t count : {std::size_t(1000), std::size_t(10000), std::size_t(100000)}) {
            writeBook("Address.Fil", count);
            const ChildRun batch = runChild(batchCommand("large.pdf"));
            require(batch, "postwain-batch");
            std::printf("| %zu | %.1f s | %.0f MiB |\n", count, batch.seconds, batch.mebibytes);
            std::fflush(stdout);
            fs::remove("large.pdf");
        }
    }
    fs::current_path("/");
    fs::remove_all(dir);
    return 0;
}
