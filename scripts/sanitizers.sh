# The sanitizers' settings for every sanitized run of the tests and the fuzz targets: sourced by scripts/test and
# scripts/fuzz, never run.
#
# intercept_tls_get_addr=0: this runtime's hook on __tls_get_addr takes a thread's dynamic TLS block that
# happens to start at one offset in its page for a header old C libraries put before it, and reads the two
# words before the block as that header. The leak checker's tracer then follows them and crashes at exit now
# and then ("Tracer caught signal 11"), a failure with no leak behind it. Without the hook each block is
# still reached through the C library's own table of them.
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
