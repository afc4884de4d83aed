vantrel_add_bench(prepare_tile DEPS streaming)
