// The translation unit that precompiles GoogleTest's header for every test.
