vantrel_add_bench(tuning_lookup DEPS core)
