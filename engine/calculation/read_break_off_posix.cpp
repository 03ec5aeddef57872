/*
 * Gives ThreadReads nothing to hold or do; construction, destruction and BreakOff are all empty.
 */
#include "read_break_off.h"

namespace engine {

ThreadReads::ThreadReads() = default;
ThreadReads::~ThreadReads() = default;
void ThreadReads::BreakOff() {}

}  // namespace engine
