// The shared rich test project of the domain suite, built into this suite as well.
#include "tests/domain/aggregate_fixture.cpp"
