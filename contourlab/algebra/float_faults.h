#pragma once
// Floating-point faults as errors. contourlab treats an invalid operation,
// a division by zero and an overflow as the end of a computation: the
// status flags of <cfenv> are read after the operations that may raise
// them and turned into exceptions, so no NaN or infinity flows on. The
// floating-point environment itself keeps its defaults (no traps).

#include <cfenv>
#include <stdexcept>

namespace contourlab {

// Base of the floating-point errors; the message is the text shown to the user.
class e_float : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Недопустимая операция с плавающей точкой"
class e_invalid_op : public e_float {
public:
    e_invalid_op();
};

// "Деление на ноль"
class e_zero_divide : public e_float {
public:
    e_zero_divide();
};

// "Переполнение с плавающей точкой"
class e_overflow : public e_float {
public:
    e_overflow();
};

// Lowers the invalid-operation, division-by-zero and overflow flags.
void clear_float_faults();

// Reads those three flags, lowers them, and throws the matching exception
// when one was raised: e_invalid_op first, then e_zero_divide, then e_overflow.
void check_float_faults();

// Keeps two computations' faults apart: lowers every flag on construction
// and, on destruction, puts back the flags exactly as they were before. The
// work in between starts with no fault of its caller's pending, and the
// caller does not see the faults of that work (whose own checks have
// reported or deliberately ignored them).
class float_faults_kept {
public:
    float_faults_kept();
    ~float_faults_kept();
    float_faults_kept(const float_faults_kept&) = delete;
    float_faults_kept& operator=(const float_faults_kept&) = delete;

private:
    std::fexcept_t saved_;
};

}  // namespace contourlab
