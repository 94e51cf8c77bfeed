#pragma once

// What each program of the suite says about itself on the command line. One
// description per program drives its --help text, its --version line and its
// manual page (written at build time by packaging/manpage.cpp), so that the
// three never disagree. No widget here: --help and --version are answered
// before any application object exists, so they work without a display.

#include <QString>

#include <optional>
#include <vector>

namespace vinorium::commandline {

enum class Program { Vinorium, Migrevin, VinoriumSql };

// One option of a program, as shown in its help and its manual page.
struct Option {
    const char* name;      // "--template"
    const char* argument;  // shown after the name, or nullptr
    const char* text;      // French, one or two sentences
};

// A titled block of the manual page (ENVIRONNEMENT, FICHIERS...): one entry
// per line, a term and its explanation.
struct Entry {
    const char* term;
    const char* text;
};

struct Description {
    Program program;
    const char* name;                     // the command: "vinorium-sql"
    const char* summary;                  // one line: "instructions SQL sur une cave Vinorium"
    std::vector<const char*> usages;      // what follows the command name, one usage per entry
    std::vector<const char*> paragraphs;  // the description, paragraph by paragraph
    std::vector<Option> options;          // the program's own; --help and --version are added
    std::vector<Entry> environment;       // variables the program reads
    std::vector<Entry> files;             // files and folders it reads or writes
    std::vector<Entry> exitStatus;        // "0", "1"... and what each means
    std::vector<Program> seeAlso;
};

// The description of a program, and every program in a fixed order.
const Description& description(Program program);
const std::vector<Program>& programs();

// The version of the suite ("3.0"), the same for every program.
QString version();

// "vinorium (Vinorium) 3.0" and the layout of the cellar files it opens.
QString versionText(Program program);

// The text printed by --help: usage lines, description, options, then where
// the user guide is (paths::helpDir()).
QString helpText(Program program);

// The manual page, section 1, in roff with the man macros.
QString manPage(Program program);

// Answers --help (or -h) and --version among the leading options of argv
// (those before the first argument that is not an option, and before "--"):
// prints the text on standard output and returns the exit status, 0. Returns
// nothing when neither was asked, and the program goes on. Called before the
// application object is made, so that no window opens and no display is needed.
std::optional<int> answerInformationOptions(Program program, int argc, const char* const* argv);

// For a command line the program cannot use: its usage lines, then
// "Essayez « vinorium-sql --help » pour plus d'informations."
QString usageText(Program program);

}  // namespace vinorium::commandline
