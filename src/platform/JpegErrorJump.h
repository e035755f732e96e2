#pragma once
// libjpeg reports a fatal error by calling error_exit, which must not return: ours jumps back to
// the setjmp of the reader or writer, which then gives false. Needs <jpeglib.h> first.

#include <csetjmp>

namespace orv
{

struct JpegErrors
{
    jpeg_error_mgr manager; // first, so that the library's pointer is also ours
    jmp_buf jump;
};

[[noreturn]] inline void JumpOnJpegError(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

} // namespace orv
