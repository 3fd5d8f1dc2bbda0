/*
 * Defines the file picker interface's virtual destructor out of line, once.
 */
#include "platform/file_picker.h"

FilePicker::~FilePicker() = default;
