#pragma once
// A program's standard output (the runner's tables and figures, --help and
// --version of either program): written with write(2) a block at a time
// (a line at a time to a terminal, so that a long run shows its rows as
// they come), every write checked. The first failure (a full disk, a closed
// pipe, a device that takes nothing) is kept with its errno; the stream
// over the buffer then fails and whatever follows is dropped.

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace relieflab {

class checked_output_buffer : public std::streambuf {
public:
    explicit checked_output_buffer(int fd);
    ~checked_output_buffer() override;
    checked_output_buffer(const checked_output_buffer&) = delete;
    checked_output_buffer& operator=(const checked_output_buffer&) = delete;

    // 0 while every byte reached the file, else the errno of the first
    // failed write.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Writes the buffered bytes; false (and error() set) when they did not
    // all reach the file.
    bool write_out();

    int fd_;
    bool line_buffered_;
    int error_ = 0;
    std::vector<char> buffer_;
};

// The standard output as a stream whose every write is checked.
class standard_output {
public:
    standard_output();
    std::ostream& stream() { return stream_; }
    // Flushes what is buffered: the reason of the first failed write ("No
    // space left on device"), or empty when everything was written.
    std::string finish();

private:
    checked_output_buffer buffer_;
    std::ostream stream_;
};

}  // namespace relieflab
