// Runs both print functions in turn, declaring them without a header.
void print_including_rows();
void print_leaning_rows();

int main() {
  print_including_rows();
  print_leaning_rows();
  return 0;
}
