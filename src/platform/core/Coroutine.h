// The coroutine library under one name, `ts::coro`: the standard one where the C++ library has it,
// the experimental one where it only has that (the WebAssembly toolchain's libc++ of clang 14).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace ts::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ts::coro
#else
#include <experimental/coroutine>
namespace ts::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ts::coro
#endif
