// The Scriblet import: a glossary built from the database of the Scriblet
// text-expansion product.
//
// Every record after record 0 holds the words that begin with one letter, or
// the phrases, as a character tree of 10-byte nodes: every path from the root
// spells an entry, and a node with a weight ends one. The import walks each
// tree depth first and hands the words, filed under their letter, and the
// phrases, with short forms made of their initials, to a TGlossary. The layout
// is written up in docs/formats/scriblet.md.
//
// Trees come from other people's files: every node read stays inside its
// record, broken links end a branch of the walk, and no more than 99 visits
// are in progress at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "glossary/glossary_builder.h"
#include "io/messages.h"

namespace zz {

inline constexpr std::size_t Scriblet_Header_Size = 14;
inline constexpr std::size_t Scriblet_Node_Size = 10;
// The letter, folded, of the record that holds the phrases.
inline constexpr char Scriblet_Phrases_Letter = '{';
// A visit that would bring a record's visit counter to this stops at once.
inline constexpr int Scriblet_Visit_Limit = 100;

// Builds the glossary glossary_path from the Scriblet database pdb_path, with
// its phrases in the given order, as Import_Palm_Database does
// (pdb_import_common.h). Returns true once the builder's Write has run, with
// glossary_path naming the file written. Returns false, without a message,
// when a path is empty; and, having written nothing, after "Incorrect file
// format. Conversion aborted." under "Converting Scriblet File: " + pdb_path
// (warning icon) when a record's length field differs from its size, its walk
// runs away (Add_Scriblet_Record) or the database has a chained record list.
// Throws EInOutError when the database cannot be read or the glossary cannot be
// stored.
bool Scriblet_To_Glossary(User_Interface& ui, const std::string& pdb_path,
                          std::string& glossary_path, Phrase_Order order,
                          Write_Form form = Write_Form::Full);

// Receives the visit counter of a record after every change of it.
using Visit_Counter_Trace = std::function<void(int counter)>;

// Adds the entries of one record (the bytes of a record after record 0) to
// glossary: a word as Add_Word(node weight, the folded letter, word), a phrase
// through Add_Initials_Phrase (weight 5). A record shorter than
// Scriblet_Header_Size, and a words record whose letter is the byte 0, add
// nothing. trace, when given, sees the visit counter after every change.
// Throws EIncorrect_Format, having added the entries found so far, when the
// record's length field differs from record.size(), or when the walk makes more
// than 200 * (record.size() / 10 + 1) visits (a tree visits each of its nodes
// once; only nodes that several links share can make the walk run away).
void Add_Scriblet_Record(TGlossary& glossary, std::string_view record,
                         const Visit_Counter_Trace& trace = nullptr);

}  // namespace zz
