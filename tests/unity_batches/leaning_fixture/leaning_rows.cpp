// Includes nothing: std::printf is declared only by the batch-mate before it.
void print_leaning_rows() { std::printf("leaning 4\n"); }
