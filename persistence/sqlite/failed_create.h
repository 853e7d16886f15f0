#pragma once

namespace zorvek {

// SQLite's file layer meets a file it cannot create (the database, a journal) with a second,
// read-only open of the same name, and the system's code it keeps is that second open's:
// ENOENT, which says nothing, where the create itself said why (ENOSPC for a disk without a
// free inode, EDQUOT for a spent quota). From the first connection on, every open that
// SQLite's file layer makes in this process passes through a check that keeps, per thread,
// the code of a create that failed while its read-only retry follows.
void keep_failed_create_codes();

// The system's code to tell for a failure whose kept code is `kept`: the code of the create
// that failed just before on this thread when `kept` is only its read-only retry's, `kept`
// otherwise.
int meaningful_system_error(int kept);

}  // namespace zorvek
