/*
 * Turns captured return addresses into readable text, one block per thread. Each frame is resolved
 * through backward-cpp, with weaker sources of a name used when debug information is missing, and
 * the functions inlined at that address follow as lines of their own. A block is written as soon
 * as it is complete, so the threads already done are in the file if the process is stopped midway.
 */
#include "local_logging/crash_stacks.h"

// Selects libdw as the reader of debug information; it has to be defined before backward.hpp is
// included.
#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include <unistd.h>

#include <string>

namespace zorvek::crash {

namespace {

void write_text(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t step = ::write(fd, text.data() + written, text.size() - written);
    if (step <= 0) return;
    written += static_cast<std::size_t>(step);
  }
}

std::string hex(const void* address) {
  char text[24];
  // "0x", 16 digits and the closing zero take 19 of the 24 bytes.
  std::snprintf(text, sizeof text, "0x%016zx", reinterpret_cast<std::size_t>(address));
  return text;
}

std::string location(const backward::ResolvedTrace::SourceLoc& source) {
  std::string text = source.function.empty() ? "??" : source.function;
  if (!source.filename.empty()) text += " at " + source.filename + ":" + std::to_string(source.line);
  return text;
}

}  // namespace

void write_symbolized_stacks(int fd, const ThreadStack* stacks, int count) {
  backward::TraceResolver resolver;
  for (int index = 0; index < count; ++index) {
    const ThreadStack& stack = stacks[index];
    std::string text = "\nThread " + std::to_string(stack.tid) + " \"" + stack.name + "\"" +
                       (stack.crashed ? " (crashed)" : "") + ", most recent call first:\n";
    if (stack.frame_count == 0) text += "  (stack not available)\n";
    for (int frame = 0; frame < stack.frame_count; ++frame) {
      // A return address points after its call; the call itself lies one byte before.
      char* address = static_cast<char*>(stack.frames[frame]);
      // Frame 0 of the crashed thread is the exception: it is taken as the faulting instruction
      // itself, so stepping back would land in the one before it.
      if (frame > 0 || !stack.crashed) --address;
      backward::ResolvedTrace trace = resolver.resolve(backward::ResolvedTrace(backward::Trace(address, frame)));
      backward::ResolvedTrace::SourceLoc source = trace.source;
      if (source.function.empty()) source.function = trace.object_function;
      // The prefix shows the address as captured, not the one lowered for the lookup.
      const std::string prefix = "  #" + std::to_string(frame) + " " + hex(stack.frames[frame]) + " in ";
      text += prefix + location(source);
      if (source.filename.empty() && !trace.object_filename.empty()) text += " (" + trace.object_filename + ")";
      text += "\n";
      // The functions into which the innermost one was inlined, innermost first.
      for (const auto& inliner : trace.inliners) text += prefix + location(inliner) + " (inlined)\n";
    }
    write_text(fd, text);
  }
}

}  // namespace zorvek::crash
