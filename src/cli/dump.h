// The listing of `zz-convert dump`: a Palm database's header and entries, and
// for a glossary PDB the entries it carries to the handheld.
#pragma once

#include <iosfwd>

#include "palm/palm_database.h"

namespace zz::cli {

// Writes the listing of pdb to out; text is shown as UTF-8.
void Dump_Palm_Database(const TPalmPdb& pdb, std::ostream& out);

}  // namespace zz::cli
