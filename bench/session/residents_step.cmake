vantrel_add_bench(residents_step DEPS session)
