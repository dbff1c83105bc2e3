/*
 * Runs the Python table generator as a separate process and checks it from both sides: the tables
 * in the source tree must give exactly the committed C++ files, and faulty tables must be refused
 * with a message that names file and line. Each test works in scratch folders of its own and reads
 * the generator's messages from errors.txt in the output folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path sourceDir = AMBRIX_SOURCE_DIR;

// Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
// cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh empty folder for one test; tests may run in parallel processes.
fs::path ScratchDir(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("gen_tables_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The output folder must exist beforehand, since the shell opens errors.txt in it before the
// generator starts. Zero means success; any other value is a raw status and not simply the exit
// code.
int RunGenerator(const fs::path& tables, const fs::path& out) {
    std::string command = "python3 '" + (sourceDir / "tools/gen_tables.py").string() + "' --tables '" +
                          tables.string() + "' --out '" + out.string() + "' 2>'" + (out / "errors.txt").string() + "'";
    return std::system(command.c_str());
}

}  // namespace

TEST(GenTables, RegeneratingChangesNoCommittedFile) {
    fs::path out = ScratchDir("regenerate");
    ASSERT_EQ(RunGenerator(sourceDir / "assets/tables", out), 0) << ReadFile(out / "errors.txt");
    // Left in place, it would be taken for a generated file that has no committed counterpart.
    fs::remove(out / "errors.txt");
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        fs::path committed = sourceDir / "game/front_end" / entry.path().filename();
        ASSERT_TRUE(fs::exists(committed)) << committed << " is generated but not committed";
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(committed)) << committed << " differs from the generator's output";
        ++compared;
    }
    EXPECT_EQ(compared, 4);  // translations and level_mapping, a header and a source each
    fs::remove_all(out);
}

TEST(GenTables, MalformedTablesAreRefusedWithTheirLine) {
    struct Case {
        const char* csv;
        const char* error;
    };
    const Case cases[] = {
        {"rowName,english\nPlay,Play,Jouer\n", ":2: 3 cells, expected 2"},
        {"rowName,english\nPlay,Play\nPlay,Again\n", ":3: row name Play is already used on line 2"},
        {"rowName,english\nPlay,\n", ":2: empty text in column english"},
        {"rowName,english\n3,Three\n", ":2: row name '3' is not an identifier"},
        {"rowName,english,english\nPlay,a,b\n", ":1: column name english is used twice"},
        {"name,english\nPlay,Play\n", ":1: the first line must be rowName"},
        {"rowName,english\n", ": no rows"},
        {"rowName,english\nPlay,\xff\n", ": not UTF-8"},
        {"rowName,english\nPlay,\"Play\n", ":2: unexpected end of data"},
    };
    fs::path tables = ScratchDir("bad_tables");
    fs::path out = ScratchDir("bad_out");
    // The one valid table; its header must be absent too, which shows that all tables are checked
    // before anything is written.
    std::ofstream(tables / "good.csv", std::ios::binary) << "rowName,english\nPlay,Play\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        std::ofstream(tables / ("bad" + std::to_string(i) + ".csv"), std::ios::binary) << cases[i].csv;

    // All faulty tables go through a single run, so the generator has to carry on past the first
    // fault for every message to appear.
    EXPECT_NE(RunGenerator(tables, out), 0);
    std::string errors = ReadFile(out / "errors.txt");
    // File name and message are searched as one text, for example bad0.csv:2: 3 cells, expected 2,
    // so a message given for another table does not count.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(errors.find("bad" + std::to_string(i) + ".csv" + cases[i].error), std::string::npos)
            << cases[i].csv << "\n" << errors;
    EXPECT_FALSE(fs::exists(out / "good.hpp")) << "nothing is written while a table is faulty";
    fs::remove_all(tables);
    fs::remove_all(out);
}
