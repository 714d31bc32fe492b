/*
 * Gives standard output a streambuf whose bytes gather in one 65536-byte put area and leave
 * through write_out, which is called when the area fills (overflow), on flush (sync), at
 * destruction and, on a terminal, after any chunk holding a newline. write_out loops over write(2)
 * until every byte is out or a failure is recorded. standard_output wraps STDOUT_FILENO in this
 * buffer and an ostream, and finish turns the first recorded errno into its strerror text.
 */
#include "numeric/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace relieflab {

namespace {

constexpr std::size_t block = std::size_t{1} << 16;

}  // namespace

checked_output_buffer::checked_output_buffer(int fd)
    : fd_(fd), line_buffered_(::isatty(fd) == 1), buffer_(block) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

checked_output_buffer::~checked_output_buffer() { write_out(); }

checked_output_buffer::int_type checked_output_buffer::overflow(int_type c) {
    // A failed write makes overflow return eof, which sets the ostream's badbit, so later output
    // fails too.
    if (!write_out()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize checked_output_buffer::xsputn(const char* s, std::streamsize n) {
    const std::streamsize put = std::streambuf::xsputn(s, n);
    if (line_buffered_ && std::memchr(s, '\n', static_cast<std::size_t>(n)) != nullptr) write_out();
    return put;
}

int checked_output_buffer::sync() { return write_out() ? 0 : -1; }

bool checked_output_buffer::write_out() {
    const char* from = pbase();
    const char* const end = pptr();
    // The put area is reset before the error test, so buffered bytes are dropped rather than kept
    // after a failure.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (error_ != 0) return false;  // after a failure nothing more goes out
    while (from < end) {
        const ssize_t written = ::write(fd_, from, static_cast<std::size_t>(end - from));
        if (written < 0) {
            // A write interrupted by a signal is retried with the same bytes.
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        // A write that takes nothing is recorded as EIO so the loop cannot spin forever.
        if (written == 0) {
            error_ = EIO;
            return false;
        }
        from += written;
    }
    return true;
}

standard_output::standard_output() : buffer_(STDOUT_FILENO), stream_(&buffer_) {}

std::string standard_output::finish() {
    stream_.flush();
    if (buffer_.error() != 0) return std::strerror(buffer_.error());
    if (!stream_) return "write error";
    return {};
}

}  // namespace relieflab
