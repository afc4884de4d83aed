vantrel_add_bench(city_step DEPS session)
