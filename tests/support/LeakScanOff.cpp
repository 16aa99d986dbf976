// This program draws with Mesa's software renderer, whose JIT-compiled code keeps allocations to
// the end of the process, and LeakSanitizer's scan at exit faults on its threads' dynamic TLS.
// So the leak scan is off for this program alone; AddressSanitizer and UndefinedBehaviorSanitizer
// still check every access made here, and every other test program keeps the leak scan.
extern "C" int __lsan_is_turned_off() {
    return 1;
}
