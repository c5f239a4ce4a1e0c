// A program that only carries an icon, for the file icon tests.
int main() { return 0; }
