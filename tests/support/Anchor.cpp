// Defines a single global integer, initialised to zero, with external linkage.
int elf_test_support_anchor = 0;
