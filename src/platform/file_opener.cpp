/*
 * Defines the file opener interface's virtual destructor out of line, once.
 */
#include "platform/file_opener.h"

FileOpener::~FileOpener() = default;
