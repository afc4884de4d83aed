vantrel_add_bench(flora_choice DEPS content)
