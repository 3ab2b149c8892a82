/* The cost of starting a process at all, to set the launcher's own work
   apart from it. */
int main(void) { return 0; }
