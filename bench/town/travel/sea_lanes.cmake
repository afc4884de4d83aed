vantrel_add_bench(sea_lanes DEPS town)
