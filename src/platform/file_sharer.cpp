/*
 * Defines the share facility interface's virtual destructor out of line, once.
 */
#include "platform/file_sharer.h"

FileSharer::~FileSharer() = default;
