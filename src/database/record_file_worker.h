#pragma once

#include "database/database_file_worker.h"
#include "database/record_db_manager.h"

// One station's record file worked on off the interface thread.
using RecordFileWorker = DatabaseFileWorker<RecordDBManager>;
