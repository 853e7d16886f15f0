# Runs the class-size check over a small tree it writes into WORK_DIR: a class of exactly
# sixty members among declarations that are not members (a using-declaration, a friend, deleted
# copies, a static_assert, Qt's macro, a comment and a string with braces and semicolons), a
# struct of sixty-one and a class defined in five source files. It fails unless the check
# counts the first as sixty and the second as sixty-one and refuses the third alone.
#   cmake -DPYTHON=<python3> -DCHECKER=<check_class_sizes.py> -DWORK_DIR=<folder> -P check_class_size_fixture.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/layer_table.txt" "alpha:\nbeta:\n")

set(values)
foreach(i RANGE 1 57)
  string(APPEND values "  int value_${i}() const;\n")
endforeach()
file(WRITE "${WORK_DIR}/alpha/at_the_limit.h" "#pragma once
class AtTheLimit : public QObject {
  Q_OBJECT

 public:
  using Number = int;
  friend class Reader;
  AtTheLimit(const AtTheLimit&) = delete;
  AtTheLimit& operator=(const AtTheLimit&) = delete;
  static_assert(sizeof(int) >= 2);
${values}
 signals:
  void changed(const char* text = \"a; b { c }\");

 private:
  struct Inner {
    int first = 0;
    int second = 0;
  };
  // int commented_out;
  Inner inner_{};
};
")
file(WRITE "${WORK_DIR}/alpha/large_struct.h" "#pragma once
struct LargeStruct {
${values}  int more_1 = 0;
  int more_2 = 0;
  int more_3 = 0;
  int more_4 = 0;
};
")
set(functions)
foreach(name first second third fourth fifth)
  string(APPEND functions "  void ${name}();\n")
  file(WRITE "${WORK_DIR}/beta/spread_${name}.cpp" "#include \"beta/spread.h\"\n\nvoid Spread::${name}() {}\n")
endforeach()
file(WRITE "${WORK_DIR}/beta/spread.h" "#pragma once\nclass Spread {\n public:\n${functions}};\n")

execute_process(
  COMMAND "${PYTHON}" "${CHECKER}" --counts "${WORK_DIR}" "${WORK_DIR}/layer_table.txt"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with classes over the limits:\n${output}")
endif()
foreach(expected
    "AtTheLimit: 60"
    "LargeStruct: 61"
    "Spread (beta/spread.h) is defined in 5 .cpp files, more than 4")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${expected}\" in:\n${output}")
  endif()
endforeach()
string(REGEX MATCHALL "more than" refusals "${output}")
list(LENGTH refusals refused)
if(NOT refused EQUAL 1)
  message(FATAL_ERROR "expected one refusal in:\n${output}")
endif()
