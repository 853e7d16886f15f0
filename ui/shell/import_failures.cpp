/*
 * Sorts a caught exception into expected import failure or program fault: the pointer is rethrown
 * and the first catch clause that fits its type decides, while an empty pointer counts as not
 * expected.
 */
#include "ui/shell/import_failures.h"

#include "domain/errors.h"
#include "importing/import_errors.h"

#include <ios>
#include <system_error>

namespace zorvek {

bool is_expected_import_failure(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const ImportCoreError&) {
    return true;
  } catch (const ValidationError&) {
    return true;
  } catch (const ProjectFileError&) {
    return true;
  } catch (const std::ios_base::failure&) {
    return true;
  } catch (const std::system_error&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace zorvek
