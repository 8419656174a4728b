#pragma once

// The rows of lists and their checks are read and written in the archive's
// room, below both the check printing and the list windows that use them.
#include "archive/EntryStore.h"
