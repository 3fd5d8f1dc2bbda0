#pragma once

#include "database/database_file_worker.h"
#include "database/db_system_logs_manager.h"

// One station's system-log file worked on off the interface thread: the download's pages are
// stored and the table's entries read there, one job after the other.
using SystemLogFileWorker = DatabaseFileWorker<DBSystemLogsManager>;
