// The glossary loader: reads a glossary file into a glossary builder and writes
// it back to the same file in full form.
//
// Passing a glossary through the builder merges repeated entries (their
// weights add up), sorts the words and phrases, groups the phrases, recomputes
// the statistics and drops every line that is not a title line, an entry line
// or an include line. The viewer rebuilds the glossary it edited this way, the
// merge the file that holds the joined glossaries.
//
// The loader reads the glossary with the glossary scanner and the loader's
// digit limits. A title line gives the title, N1 and N2 (Read_Title), and its
// N1 becomes the weight of the entry lines after it that have none.
#pragma once

#include <optional>
#include <string>

#include "glossary/glossary_builder.h"
#include "io/messages.h"

namespace zz {

// Rebuilds the glossary at path in place; by_short orders the phrases by
// short form (Phrase_Order::By_Short), otherwise by group. Shows the busy
// cursor while it runs.
// Returns true when the file was read as a glossary, whether or not the
// builder then wrote it (a glossary without titles, words and phrases is not
// written, after the builder's message). Returns false, leaving the file as
// it was, when path is empty (no message); after "Cannot find file: " + path
// (caption "Attempt to open Glossary fails", error icon) when the file cannot
// be read; and after path + " is not a glossary file or is empty." (same
// caption and icon) when the scan fails, which follows the scan's own message
// when it has one. A word or phrase that the builder refuses (after its
// too-many message) fails the scan with "Error in Word Section" or "Error in
// Phrase Section".
// Throws EInOutError when the rebuilt glossary cannot be stored (the file is
// then unchanged); other exceptions of the builder pass as well.
// When written_path is given, it receives the name the glossary was stored
// under (another name when the file was read-only and the person said No), or
// is emptied when nothing was stored. form: the rebuilt glossary in full form,
// or condensed before its one store (TGlossary::Write).
bool Rebuild_Glossary(User_Interface& ui, const std::string& path, bool by_short,
                      std::string* written_path = nullptr, Write_Form form = Write_Form::Full);

// The bytes Rebuild_Glossary would store for a file at path that holds
// bytes, with the same messages and progress phases, but nothing is read or
// stored and no cursor is shown. Returns nullopt when Rebuild_Glossary would
// store nothing: after the messages of a scan that fails, or after the
// builder's empty-glossary message. Safe to run on another thread with a
// User_Interface of its own (the loader and the builder keep no shared state).
std::optional<std::string> Rebuilt_Text(User_Interface& ui, std::string bytes,
                                        const std::string& path, bool by_short,
                                        Write_Form form = Write_Form::Full);

// True when the file at path can be read and its scan by the loader's rules
// succeeds, as Rebuild_Glossary needs; shows no message and writes nothing.
// The merge uses it to tell which of its inputs stopped the rebuild of the
// joined file.
bool Reads_As_Glossary(const std::string& path);

}  // namespace zz
