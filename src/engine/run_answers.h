#pragma once

// The answers of the overwrite question, with the values the query dialog returns.
enum class QueryAnswer { Yes = 6, No = 7, Closed = 2, NoToAll = 9, YesToAll = 10 };

// The answers of the question asked once before a run starts about the outputs that
// were there before it: replace them, write each new file under a numbered name beside the
// old one, or leave them and skip their rows.
enum class ExistingAnswer { Overwrite, KeepBoth, Skip };
